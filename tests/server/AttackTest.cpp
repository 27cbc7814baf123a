// The server under attack, each attack against the real process: honest clients must still be
// served and the server must stay small, quiet and responsive.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestClient.h"
#include "server/RequestParser.h"

namespace {

using Bytes = TestClient::Bytes;
using Table = std::vector<ScoreEntry>;

constexpr int SERVER_HIGHSCORES = 2;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

/// Resident memory of a process in KiB.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

/// The n-th loopback address after 127.0.0.1: 127.0.0.2, ..., 127.0.0.254, 127.0.1.1, ...
std::string Loopback(int n) {
    return "127.0." + std::to_string(n / 253) + "." + std::to_string(2 + n % 253);
}

}  // namespace

TEST(ServerUnderAttack, SlowConnectionsFromManyAddressesLeaveRoomForAPlayer) {
    ASSERT_GT(TestClient::RaiseDescriptorLimit(), 2200) << "needs descriptors for 2,000 connections";
    ServerProcess server;
    // The slow connections would be held for a minute: only giving way to newer ones frees slots.
    // One refusal interval covers the whole test, however slow the machine.
    ASSERT_TRUE(server.Start(
        {"--max-per-address", "8", "--first-request-ms", "60000", "--refusal-log-ms", "600000"}));
    std::vector<std::unique_ptr<TestClient>> slow;
    for (int i = 0; i < 2000; ++i) {
        slow.push_back(std::make_unique<TestClient>(server.Port(), false, Loopback(i / 8)));
        ASSERT_TRUE(slow.back()->Connected()) << i;
        slow.back()->SendRaw({0, 0});  // half a header, then nothing
    }
    // A ninth connection from an address that already has eight is refused.
    TestClient ninth(server.Port(), true, Loopback(249));
    EXPECT_TRUE(ninth.ClosedByServer());
    // A player from another address is served at once, its score taken.
    TestClient player(server.Port());
    player.SendFrame(TestClient::PutRequest({{"player", 42}}));
    auto reply = player.ReadFrame();
    ASSERT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES);
    EXPECT_EQ(TestClient::Table(*reply), (Table{{"player", 42}}));
    server.Stop(SIGTERM);
    std::string log = server.Log();
    EXPECT_NE(log.find("connections closed for newer ones"), std::string::npos);
    EXPECT_EQ(Count(log, "1 connections over the per-address cap"), 1);
    // One summary line per address (at most 100 named, the rest summed up in one more).
    EXPECT_LE(Count(log, " refused "), 101);
}

TEST(ServerUnderAttack, NoConnectionOutlivesItsLifetimeOrWaitsLongForItsFirstRequest) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--max-lifetime-ms", "1500", "--first-request-ms", "500"}));
    TestClient silent(server.Port());
    // One request answered, then keep-alives for ever: the idle timeout alone never ends it.
    TestClient dripping(server.Port());
    dripping.SendFrame(TestClient::GetRequest());
    ASSERT_EQ(TestClient::Code(dripping.ReadFrame()), SERVER_HIGHSCORES);
    bool closed = false;
    for (int i = 0; i < 200 && !closed; ++i) {
        dripping.SendFrame({0, 0});
        closed = dripping.ClosedByServer(50);
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(silent.ClosedByServer());
    std::string log = server.Log();
    EXPECT_EQ(Count(log, "closed: lifetime over"), 1);
    EXPECT_EQ(Count(log, "closed: no request in time"), 1);
}

TEST(ServerUnderAttack, AnAnnouncedLengthCostsOnlyTheBytesThatArrived) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--max-pairs", "32767"}));
    const std::uint32_t longest = static_cast<std::uint32_t>(RequestParser::MaxPayload(32767));
    long before = ResidentKiB(server.Pid());
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 100; ++i) {
        clients.push_back(std::make_unique<TestClient>(server.Port()));
        // The largest frame the server takes, announced, and then only 6 of its bytes.
        clients.back()->SendRaw(
            {static_cast<std::uint8_t>(longest >> 24), static_cast<std::uint8_t>(longest >> 16),
             static_cast<std::uint8_t>(longest >> 8), static_cast<std::uint8_t>(longest), 0, 2, 0, 1, 0, 0});
    }
    // The server has read every byte once it answers a request sent after them all.
    for (auto& client : clients) {
        client->SendRaw({0, 0});
    }
    TestClient player(server.Port());
    player.SendFrame(TestClient::GetRequest());
    ASSERT_EQ(TestClient::Code(player.ReadFrame()), SERVER_HIGHSCORES);
    long after = ResidentKiB(server.Pid());
    // Announced: 100 x 8.8 MB. Allowed: a few MB for the connections themselves.
    EXPECT_LT(after - before, 8 * 1024) << "grew from " << before << " KiB to " << after << " KiB";
}

TEST(ServerUnderAttack, AStormOfRefusalsWritesAFewSummaryLines) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--rate-limit", "1", "--rate-burst", "2", "--refusal-log-ms", "600000"}));
    // One refusal interval covers the whole test, however slow the machine.
    TestClient kept(server.Port());  // takes a token
    for (int i = 0; i < 3000; ++i) {
        TestClient flood(server.Port(), false);
    }
    for (int i = 0; i < 500; ++i) {
        kept.SendFrame(TestClient::GetRequest());
        kept.ReadFrame();
    }
    TestClient last(server.Port(), false);
    EXPECT_TRUE(last.ClosedByServer());
    server.Stop(SIGTERM);
    std::string log = server.Log();
    // Before: one line per refusal, here thousands; now one summary line for the address.
    EXPECT_LT(log.size(), 2000u) << log.substr(0, 2000);
    EXPECT_EQ(Count(log, "127.0.0.1 refused "), 1) << log;
    EXPECT_NE(log.find("GET rate limited"), std::string::npos);
    EXPECT_NE(log.find("connections rate limited"), std::string::npos);
}

TEST(ServerUnderAttack, AGetIsAnsweredWhileTheLargestSubmissionWaitsForTheDisk) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    // The test holds the database's write lock, so the commit cannot finish until it lets go.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(server.DatabasePath().c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // 256 pairs (the default most) of 256-byte nicknames: 32 thumbs up with a skin tone each.
    std::string longest;
    for (int i = 0; i < 32; ++i) {
        longest += "\U0001F44D\U0001F3FD";
    }
    Table largest(256, ScoreEntry{longest, 0});
    for (int i = 0; i < 256; ++i) {
        largest[i].score = i;
    }
    TestClient submitter(server.Port());
    submitter.SendFrame(TestClient::PutRequest(largest));
    TestClient reader(server.Port());
    reader.SendFrame(TestClient::GetRequest());
    EXPECT_EQ(TestClient::Code(reader.ReadFrame()), SERVER_HIGHSCORES);
    // The submission is still waiting: it has no answer yet, and it is not lost.
    EXPECT_FALSE(submitter.Pending(0));
    sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    auto reply = submitter.ReadFrame();
    ASSERT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES);
    EXPECT_EQ(TestClient::Table(*reply).front(), (ScoreEntry{longest, 255}));
}
