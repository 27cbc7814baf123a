/*
 * Tests the real server over TCP, from ranking and refusals to framing, timeouts, rate limits,
 * restarts and shutdown. Get and Put each open a connection of their own, send one request and
 * return the table in the reply, so a test can compare whole tables. Tests that need control over
 * a connection, such as broken bytes or several requests in a row, use TestClient directly. Where
 * data must survive, the same ServerProcess is stopped and started again on its database.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "ServerProcess.h"
#include "TestClient.h"

namespace {

using Bytes = TestClient::Bytes;
using Table = std::vector<ScoreEntry>;

// The first two bytes of a reply. A refused table request is answered with 3 and a refused
// submission with 5, so a client can tell which of them failed.
constexpr int SERVER_HIGHSCORES = 2;
constexpr int SERVER_HIGHSCORES_ERROR = 3;
constexpr int SERVER_PUT_SCORE_ERROR = 5;

// A failed expectation does not end the function, so a missing reply is checked again before it is
// read and gives an empty table.
Table Get(std::uint16_t port) {
    TestClient client(port);
    client.SendFrame(TestClient::GetRequest());
    auto reply = client.ReadFrame();
    EXPECT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES);
    return reply ? TestClient::Table(*reply) : Table{};
}

// The reply to a submission is the table after storing it, so a test sees the new ranking without
// a separate Get.
Table Put(std::uint16_t port, const Table& scores) {
    TestClient client(port);
    client.SendFrame(TestClient::PutRequest(scores));
    auto reply = client.ReadFrame();
    EXPECT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES);
    return reply ? TestClient::Table(*reply) : Table{};
}

// The first operand is taken by value, so the caller's bytes stay unchanged.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Repeats a whole string, as a character of several bytes needs; the std::string constructor
// repeats only a single char.
std::string Repeat(const std::string& unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += unit;
    }
    return out;
}

}  // namespace

TEST(Server, RanksByScoreThenArrivalAndKeepsTheTableSize) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--table-size", "4"}));
    EXPECT_EQ(Get(server.Port()), Table{});
    EXPECT_EQ(Put(server.Port(), {{"Ala", 1500}}), (Table{{"Ala", 1500}}));
    // Equal scores rank by arrival, within one request too.
    EXPECT_EQ(Put(server.Port(), {{"Bob", 1500}, {"Cezary", 3000}, {"Dorota", 1500}}),
              (Table{{"Cezary", 3000}, {"Ala", 1500}, {"Bob", 1500}, {"Dorota", 1500}}));
    // A score of 0 would be fifth in a table of four. The request is still accepted, and the reply
    // shows the table unchanged.
    EXPECT_EQ(Put(server.Port(), {{"Ewa", 0}}),
              (Table{{"Cezary", 3000}, {"Ala", 1500}, {"Bob", 1500}, {"Dorota", 1500}}));
    // 2000 enters in second place and pushes out Dorota, the last to arrive among the equal scores
    // of 1500.
    EXPECT_EQ(Put(server.Port(), {{"Zażółć 🚗", 2000}}),
              (Table{{"Cezary", 3000}, {"Zażółć 🚗", 2000}, {"Ala", 1500}, {"Bob", 1500}}));
    // After a restart the table comes from the database in the same order.
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    ASSERT_TRUE(server.Start({"--table-size", "4"}));
    EXPECT_EQ(Get(server.Port()),
              (Table{{"Cezary", 3000}, {"Zażółć 🚗", 2000}, {"Ala", 1500}, {"Bob", 1500}}));
}

TEST(Server, RefusesBadRequestsAndKeepsServing) {
    ServerProcess server;
    // The low bound lets four pairs be one too many.
    ASSERT_TRUE(server.Start({"--max-pairs", "3"}));
    const Bytes valid = TestClient::PutRequest({{"ok", 1}});
    struct Case {
        const char* name;
        Bytes payload;
        int answer;  // -1: the server closes the connection
    };
    // The payloads leave out the frame length, which SendFrame adds. In the handwritten ones the
    // code takes two bytes, the count two, a nickname length four and a score eight: the case with
    // count 2 holds a one-letter nickname with score 1, then ends where the second pair should
    // start.
    const Case cases[] = {
        {"empty nickname", TestClient::PutRequest({{"", 10}}), SERVER_PUT_SCORE_ERROR},
        {"33 characters", TestClient::PutRequest({{std::string(33, 'a'), 10}}), SERVER_PUT_SCORE_ERROR},
        {"33 accented characters", TestClient::PutRequest({{Repeat("e\u0301", 33), 10}}),
         SERVER_PUT_SCORE_ERROR},
        {"invalid UTF-8", TestClient::PutRequest({{"a\xC3(", 10}}), SERVER_PUT_SCORE_ERROR},
        {"overlong UTF-8", TestClient::PutRequest({{"\xC0\xAF", 10}}), SERVER_PUT_SCORE_ERROR},
        {"control character", TestClient::PutRequest({{"a\nb", 10}}), SERVER_PUT_SCORE_ERROR},
        {"C1 control character", TestClient::PutRequest({{"a\u0085", 10}}), SERVER_PUT_SCORE_ERROR},
        {"line separator", TestClient::PutRequest({{"\u2028", 10}}), SERVER_PUT_SCORE_ERROR},
        {"bidi override", TestClient::PutRequest({{"a\u202Eb", 10}}), SERVER_PUT_SCORE_ERROR},
        {"only zero-width characters", TestClient::PutRequest({{"\u200B\u200D", 10}}),
         SERVER_PUT_SCORE_ERROR},
        {"only a byte-order mark", TestClient::PutRequest({{"\uFEFF", 10}}), SERVER_PUT_SCORE_ERROR},
        {"only spaces", TestClient::PutRequest({{"   ", 10}}), SERVER_PUT_SCORE_ERROR},
        {"negative score", TestClient::PutRequest({{"neg", -1}}), SERVER_PUT_SCORE_ERROR},
        {"one bad pair of two", TestClient::PutRequest({{"fine", 5}, {"", 5}}), SERVER_PUT_SCORE_ERROR},
        {"more pairs than allowed", TestClient::PutRequest({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}),
         SERVER_PUT_SCORE_ERROR},
        {"count zero", {0, 2, 0, 0}, SERVER_PUT_SCORE_ERROR},
        {"negative count", {0, 2, 0xFF, 0xFF}, SERVER_PUT_SCORE_ERROR},
        {"no count", {0, 2}, SERVER_PUT_SCORE_ERROR},
        {"count beyond the pairs",
         {0, 2, 0, 2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 0, 1},
         SERVER_PUT_SCORE_ERROR},
        {"nickname length beyond the frame", {0, 2, 0, 1, 0, 0, 0, 50, 'a'}, SERVER_PUT_SCORE_ERROR},
        {"negative nickname length", {0, 2, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, SERVER_PUT_SCORE_ERROR},
        {"bytes after the pairs", Concat(valid, {0}), SERVER_PUT_SCORE_ERROR},
        {"highscores request with a body", {0, 1, 0}, SERVER_HIGHSCORES_ERROR},
        {"unknown code", {0, 7}, -1},
        {"negative code", {0xFF, 0xFF}, -1},
        {"empty payload", {}, -1},
        {"one byte payload", {1}, -1},
    };
    for (const Case& c : cases) {
        // A new connection for each case, since some cases end with the server closing it.
        TestClient client(server.Port());
        client.SendFrame(c.payload);
        // A known code with a bad body gets an error reply, while an unknown or incomplete code
        // costs the connection.
        if (c.answer < 0) {
            EXPECT_TRUE(client.ClosedByServer()) << c.name;
        } else {
            EXPECT_EQ(TestClient::Code(client.ReadFrame()), c.answer) << c.name;
            // The connection stays usable after a refused request.
            client.SendFrame(TestClient::GetRequest());
            EXPECT_EQ(TestClient::Code(client.ReadFrame()), SERVER_HIGHSCORES) << c.name;
        }
    }
    // None of the refused requests left a trace, not even the good pair sent along with a bad one:
    // a request is stored whole or not at all.
    EXPECT_EQ(Get(server.Port()), Table{});
    // The longest accepted nickname: 32 user-perceived characters, however many code points.
    const std::string longest = Repeat("e\u0301", 16) + Repeat("🇵🇱", 8) + Repeat("👍🏽", 8);
    // 16 accented letters, 8 flags and 8 thumbs make 32 characters, though they are 64 code points
    // and 176 bytes in UTF-8.
    EXPECT_EQ(Put(server.Port(), {{longest, 7}}), (Table{{longest, 7}}));
}

TEST(Server, ClosesConnectionsThatBreakTheFraming) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* name;
        // False where the bytes of the case must be the first the server receives, in place of a
        // valid service id.
        bool identify;
        Bytes bytes;
    };
    // The first four bytes are the length, highest first. The last case announces 0x100000, or
    // 1048576, bytes and sends none of them, so the server must refuse on the length alone.
    const Case cases[] = {
        {"unknown service id", false, {0, 0, 0, 2, 0, 3}},
        {"service id frame of three bytes", false, {0, 0, 0, 3, 0, 2, 0}},
        {"top bit of the length set", true, {0x80, 0, 0, 2, 0, 1}},
        {"frame over the bound", true, {0, 0x10, 0, 0}},
    };
    for (const Case& c : cases) {
        TestClient client(server.Port(), c.identify);
        client.SendRaw(c.bytes);
        EXPECT_TRUE(client.ClosedByServer()) << c.name;
    }
    // A client that closes mid-frame costs the server nothing.
    {
        // Announces 20 bytes but sends 3. The inner scope closes the connection at its end, and
        // the Get that follows shows the server still answers.
        TestClient client(server.Port());
        client.SendRaw({0, 0, 0, 20, 0, 2, 0});
    }
    EXPECT_EQ(Get(server.Port()), Table{});
}

TEST(Server, IdleConnectionsTimeOutButKeepAlivesHoldThemOpen) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--idle-timeout-ms", "300"}));
    TestClient idle(server.Port());
    TestClient halfFrame(server.Port());
    halfFrame.SendRaw({0, 0, 0, 2, 0});  // a frame that never completes
    TestClient alive(server.Port());
    // Eight rounds of 100 ms last about 800 ms, well beyond the 300 ms limit, while each gap
    // between keep-alives stays below it.
    for (int i = 0; i < 8; ++i) {
        alive.SendFrame({0, 0});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(idle.ClosedByServer());
    // The bytes of an unfinished frame do not keep a connection alive.
    EXPECT_TRUE(halfFrame.ClosedByServer());
    alive.SendFrame(TestClient::GetRequest());
    // The first frame to come back is the table, so the keep-alives themselves got no answer.
    EXPECT_EQ(TestClient::Code(alive.ReadFrame()), SERVER_HIGHSCORES);
    EXPECT_NE(server.Log().find("closed: idle timeout"), std::string::npos);
}

TEST(Server, RateLimitStopsAFloodFromOneAddress) {
    ServerProcess server;
    // Four tokens are there at the start and a new one takes two seconds. The connection uses one
    // and three requests use the rest, so the fourth and fifth are refused. The test relies on
    // running faster than the refill.
    ASSERT_TRUE(server.Start({"--rate-limit", "0.5", "--rate-burst", "4"}));
    TestClient client(server.Port());  // takes one token
    std::vector<int> answers;
    for (int i = 0; i < 5; ++i) {
        client.SendFrame(TestClient::GetRequest());
        answers.push_back(TestClient::Code(client.ReadFrame()));
    }
    EXPECT_EQ(answers, (std::vector<int>{SERVER_HIGHSCORES, SERVER_HIGHSCORES, SERVER_HIGHSCORES,
                                         SERVER_HIGHSCORES_ERROR, SERVER_HIGHSCORES_ERROR}));
    // The refused client keeps its connection, and a submission is refused with its own error
    // code.
    client.SendFrame(TestClient::PutRequest({{"flood", 1}}));
    EXPECT_EQ(TestClient::Code(client.ReadFrame()), SERVER_PUT_SCORE_ERROR);
    // A new connection needs a token too, so with none left the server closes it.
    TestClient refused(server.Port());
    EXPECT_TRUE(refused.ClosedByServer());
}

TEST(Server, AcknowledgedScoresSurviveKillNine) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    Table expected;
    for (int i = 0; i < 20; ++i) {
        // The scores fall from 1000 to 981, so each new one ranks last and appending keeps the
        // expected table in rank order.
        Table taken = Put(server.Port(), {{"player" + std::to_string(i), 1000 - i}});
        expected.push_back({"player" + std::to_string(i), 1000 - i});
        ASSERT_EQ(taken, expected);  // acknowledged with the table that holds it
    }
    // SIGKILL leaves the server no time to save anything, so whatever is found after the restart
    // was in the database before the kill.
    EXPECT_EQ(server.Stop(SIGKILL), -SIGKILL);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(Get(server.Port()), expected);
}

TEST(Server, ServesManyClientsAtOnce) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--rate-limit", "0"}));
    constexpr int CLIENTS = 64;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < CLIENTS; ++i) {
        clients.push_back(std::make_unique<TestClient>(server.Port()));
    }
    // Every client's request is in flight before any answer is read.
    for (int i = 0; i < CLIENTS; ++i) {
        // Each client has its own nickname and score, so its entry can be told from the others in
        // a shared table.
        std::string nick = "c";
        nick += std::to_string(i);
        clients[i]->SendFrame(TestClient::PutRequest({{nick, i}}));
    }
    // Each answer is a table that already holds the client's own score.
    for (int i = 0; i < CLIENTS; ++i) {
        auto reply = clients[i]->ReadFrame();
        // Must stop the test on failure, because the next line reads the reply.
        ASSERT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES) << i;
        Table answer = TestClient::Table(*reply);
        std::string nick = "c";
        nick += std::to_string(i);
        // The server may take the requests in any order, so an answer can hold any number of other
        // scores; only the client's own is certain.
        EXPECT_NE(std::find(answer.begin(), answer.end(), ScoreEntry{nick, i}), answer.end()) << i;
    }
    Table table = Get(server.Port());
    ASSERT_EQ(table.size(), static_cast<std::size_t>(CLIENTS));
    // The scores 0 to 63 are all different, so the final order does not depend on which request
    // came first.
    EXPECT_EQ(table.front(), (ScoreEntry{"c63", 63}));
    EXPECT_EQ(table.back(), (ScoreEntry{"c0", 0}));
}

TEST(Server, StopsCleanlyOnSigterm) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    // Left open on purpose: the server must exit with status 0 even while a client is connected.
    TestClient connected(server.Port());
    Put(server.Port(), {{"kept", 5}});
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_TRUE(connected.ClosedByServer());
    // The log has to be checked before the next Start, which switches Log to a new file.
    EXPECT_NE(server.Log().find(" stopped\n"), std::string::npos);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(Get(server.Port()), (Table{{"kept", 5}}));
}

TEST(Server, LogsOneLinePerRequest) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    Put(server.Port(), {{"a", 1}});
    Get(server.Port());
    {
        TestClient client(server.Port());
        client.SendFrame({0, 0});  // keep-alive: no request, no line
        client.SendFrame(TestClient::PutRequest({{"", 1}}));
        // Waits for the answer, so the refusal has been handled before the server is told to stop.
        client.ReadFrame();
    }
    // The log is read once the server has exited, when no more lines can be added.
    server.Stop(SIGTERM);
    std::string log = server.Log();
    // Counts how often the text occurs, going on one character after each match. Exact counts also
    // catch a line logged twice.
    auto count = [&log](const std::string& text) {
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(" PUT 1 scores stored"), 1);
    EXPECT_EQ(count(" GET 1 entries"), 1);
    // Pairs are numbered from 1 in the log.
    EXPECT_EQ(count(" PUT refused: pair 1: empty nickname"), 1);
}

TEST(Server, RejectsBadFlags) {
    struct Case {
        std::vector<std::string> flags;
    };
    // Each set is one flag and its value, added after the defaults of Start; 70000 is above the
    // highest port, 65535.
    for (const auto& flags : std::vector<std::vector<std::string>>{{"--table-size", "0"},
                                                                   {"--table-size", "x"},
                                                                   {"--port", "70000"},
                                                                   {"--web-port", "70000"},
                                                                   {"--web-handshake-ms", "0"},
                                                                   {"--bogus", "1"},
                                                                   {"--bind", "nope"}}) {
        ServerProcess server;
        // A server that exits over its flags makes Start return false early, so the whole list
        // runs quickly.
        EXPECT_FALSE(server.Start(flags)) << flags[0] << " " << flags[1];
    }
}
