// The same guarantees from both score stores, each through the real server process: the embedded
// SQLite database and a real PostgreSQL server started for the test.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PostgresProcess.h"
#include "ServerProcess.h"
#include "TestClient.h"

namespace {

using Table = std::vector<ScoreEntry>;

constexpr int SERVER_HIGHSCORES = 2;

std::optional<Table> Ask(std::uint16_t port, const TestClient::Bytes& request) {
    TestClient client(port);
    client.SendFrame(request);
    auto reply = client.ReadFrame();
    if (TestClient::Code(reply) != SERVER_HIGHSCORES) {
        return std::nullopt;
    }
    return TestClient::Table(*reply);
}

Table Get(std::uint16_t port) {
    return Ask(port, TestClient::GetRequest()).value_or(Table{{"no answer", -1}});
}

Table Put(std::uint16_t port, const Table& scores) {
    return Ask(port, TestClient::PutRequest(scores)).value_or(Table{{"no answer", -1}});
}

class Store : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            std::string why;
            if (!postgres.Start(why)) {
                GTEST_SKIP() << why;
            }
            db = {"--db", postgres.Uri()};
        }
    }
    /// The store's flags followed by more.
    std::vector<std::string> Flags(std::vector<std::string> more) const {
        std::vector<std::string> flags = db;
        flags.insert(flags.end(), more.begin(), more.end());
        return flags;
    }

    PostgresProcess postgres;
    std::vector<std::string> db;  // empty: the SQLite database of the server process
};

}  // namespace

TEST_P(Store, RanksByScoreThenArrivalAndKeepsItAcrossARestart) {
    ServerProcess server;
    ASSERT_TRUE(server.Start(Flags({"--table-size", "4"})));
    EXPECT_EQ(Get(server.Port()), Table{});
    EXPECT_EQ(Put(server.Port(), {{"Ala", 1500}}), (Table{{"Ala", 1500}}));
    EXPECT_EQ(Put(server.Port(), {{"Bob", 1500}, {"Cezary", 3000}, {"Dorota", 1500}}),
              (Table{{"Cezary", 3000}, {"Ala", 1500}, {"Bob", 1500}, {"Dorota", 1500}}));
    EXPECT_EQ(Put(server.Port(), {{"Zażółć 🚗", 2000}}),
              (Table{{"Cezary", 3000}, {"Zażółć 🚗", 2000}, {"Ala", 1500}, {"Bob", 1500}}));
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    ASSERT_TRUE(server.Start(Flags({"--table-size", "5"})));
    EXPECT_EQ(Get(server.Port()),
              (Table{{"Cezary", 3000}, {"Zażółć 🚗", 2000}, {"Ala", 1500}, {"Bob", 1500}, {"Dorota", 1500}}));
    // Characters that mean something in SQL or in array literals are stored as they are.
    const std::string tricky = "q\"u\\o{t,e} NULL';--";
    EXPECT_EQ(Put(server.Port(), {{tricky, 5000}, {"NULL", 4000}}).front(), (ScoreEntry{tricky, 5000}));
    EXPECT_EQ(Get(server.Port())[1], (ScoreEntry{"NULL", 4000}));
}

TEST_P(Store, NoAcknowledgedScoreIsLostToKillNineUnderLoad) {
    ServerProcess server;
    ASSERT_TRUE(server.Start(Flags({})));
    std::mutex lock;
    Table acknowledged;
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            // Each writer submits as the game does (a fresh connection per submission), some
            // submissions with several scores, until the server dies under it.
            for (int i = 0; !stop; ++i) {
                Table scores;
                for (int k = 0; k < (i % 4 == 0 ? 8 : 1); ++k) {
                    // Appended piece by piece: GCC 12 warns falsely about "literal" + string.
                    std::string nick = "w";
                    nick += std::to_string(w);
                    nick += "-";
                    nick += std::to_string(i * 10 + k);
                    scores.push_back({nick, w * 100000 + i * 10 + k});
                }
                if (!Ask(server.Port(), TestClient::PutRequest(scores))) {
                    return;
                }
                std::lock_guard guard(lock);
                acknowledged.insert(acknowledged.end(), scores.begin(), scores.end());
            }
        });
    }
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard guard(lock);
            if (acknowledged.size() >= 300) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.Stop(SIGKILL), -SIGKILL);
    stop = true;
    for (std::thread& writer : writers) {
        writer.join();
    }
    ASSERT_TRUE(server.Start(Flags({"--table-size", "3000"})));
    Table table = Get(server.Port());
    ASSERT_GE(acknowledged.size(), 300u);
    ASSERT_LT(table.size(), 3000u);
    for (const ScoreEntry& entry : acknowledged) {
        EXPECT_NE(std::find(table.begin(), table.end(), entry), table.end()) << entry.nick << " lost";
    }
}

INSTANTIATE_TEST_SUITE_P(BothStores, Store, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& store) { return store.param; });

TEST(PostgresStore, ServersSharingADatabaseShareOneWorldTable) {
    PostgresProcess postgres;
    std::string why;
    if (!postgres.Start(why)) {
        GTEST_SKIP() << why;
    }
    ServerProcess first;
    ServerProcess second;
    ASSERT_TRUE(first.Start({"--db", postgres.Uri(), "--refresh-ms", "50"}));
    ASSERT_TRUE(second.Start({"--db", postgres.Uri(), "--refresh-ms", "50"}));
    EXPECT_EQ(Put(first.Port(), {{"first", 10}}), (Table{{"first", 10}}));
    // The answer to a submission is read after its commit: it holds what the other server took.
    EXPECT_EQ(Put(second.Port(), {{"second", 10}}), (Table{{"first", 10}, {"second", 10}}));
    // A get is served from memory, which the refresh brings up to date.
    Table seen;
    for (int i = 0; i < 200 && seen.size() < 2; ++i) {
        seen = Get(first.Port());
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(seen, (Table{{"first", 10}, {"second", 10}}));
}
