#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../net/TestTexts.h"
#include "ServerProcess.h"
#include "hud/TextBox.h"
#include "net/Connection.h"
#include "net/Highscores.h"

namespace {

Connection::Settings To(std::uint16_t port) {
    Connection::Settings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    return settings;
}

/// The first reply with code (waiting at most 10 s), skipping other codes as the game does.
std::optional<Message> Answer(Connection& connection) {
    for (int i = 0; i < 1000 && connection.GetState() != Connection::STATE_IO_FAILED; ++i) {
        if (auto message = connection.GetMessage()) {
            return message;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

bool Connected(Connection& connection) {
    for (int i = 0; i < 1000 && connection.GetState() == Connection::STATE_CONNECTING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return connection.GetState() == Connection::STATE_CONNECTED;
}

struct Outcome {
    int status;
    std::string out;
};

Outcome Scores(const std::string& arguments) {
    std::string command = ServerProcess::BinaryPath("korvane-scores") + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[256];
    while (std::size_t got = fread(chunk, 1, sizeof chunk, pipe)) {
        out.append(chunk, got);
    }
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(HighscoreClient, SubmitsTheQueueAndShowsWhereEachScorePlaced) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--table-size", "2"}));
    TestTexts texts;
    TextBox box(&texts.Texts());
    Highscores highscores((server.Directory() / "highscores.dat").string());
    highscores.bigTextBox = &box;
    highscores.AddLocalScore("Ala", 1500);
    highscores.AddLocalScore("Bob", 20);
    highscores.AddLocalScore("Zażółć", 900);

    Connection connection(2, To(server.Port()));
    connection.Open(0);
    ASSERT_TRUE(Connected(connection));
    connection.SendMessage(highscores.GetSubmitScoreMessage());
    auto reply = Answer(connection);
    ASSERT_TRUE(reply);
    std::int16_t code = 0;
    ASSERT_TRUE(reply->ReadShort(code));
    ASSERT_EQ(code, Highscores::SERVER_HIGHSCORES);
    ASSERT_TRUE(highscores.ReadWorldHighscores(*reply));
    highscores.ShowResults();
    connection.Close();
    EXPECT_EQ(box.Text(), "Ala 1500 is 1\n\nZażółć 900 is 2\n\nBob 20 out");
    EXPECT_FALSE(highscores.IsScoreToSubmit());

    // A fresh visit fetches the table the server now holds.
    connection.Open(0);
    ASSERT_TRUE(Connected(connection));
    Message get(2);
    get.WriteShort(Highscores::CLIENT_GET_HIGHSCORES);
    connection.SendMessage(get);
    reply = Answer(connection);
    ASSERT_TRUE(reply && reply->ReadShort(code) && code == Highscores::SERVER_HIGHSCORES);
    ASSERT_TRUE(highscores.ReadWorldHighscores(*reply));
    EXPECT_EQ(highscores.WorldRecords(), (std::vector<Highscores::Score>{{"Ala", 1500}, {"Zażółć", 900}}));
    connection.Close();
}

TEST(HighscoreClient, KeepsTheQueueWhenTheServerIsDownOrRefuses) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    std::uint16_t port = server.Port();
    Highscores highscores((server.Directory() / "highscores.dat").string());
    highscores.AddLocalScore("", 10);  // the server refuses an empty nickname, and the request with it
    highscores.AddLocalScore("Ala", 10);
    Connection connection(2, To(port));
    connection.Open(0);
    ASSERT_TRUE(Connected(connection));
    connection.SendMessage(highscores.GetSubmitScoreMessage());
    auto reply = Answer(connection);
    std::int16_t code = 0;
    ASSERT_TRUE(reply && reply->ReadShort(code));
    EXPECT_EQ(code, Highscores::SERVER_PUT_SCORE_ERROR);
    connection.Close();

    server.Stop(SIGKILL);
    connection.Open(0);
    for (int i = 0; i < 1000 && connection.GetState() == Connection::STATE_CONNECTING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(connection.GetState(), Connection::STATE_CONNECT_FAILED);
    connection.Close();
    // The entry the rules refuse leaves the queue when the file is loaded; the rest stays queued.
    Highscores reloaded(highscores.Path());
    EXPECT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.LocalRecords(), (std::vector<Highscores::Score>{{"Ala", 10}}));
}

TEST(HighscoreClient, CommandLineClientPutsAndGets) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    std::string at = "--host 127.0.0.1 --port " + std::to_string(server.Port());
    Outcome put = Scores(at + " put Ala 1500");
    EXPECT_EQ(put.status, 0);
    EXPECT_EQ(put.out, "1. Ala 1500\nplaced 1\n");
    EXPECT_EQ(Scores(at + " put Bob 3000").out, "1. Bob 3000\n2. Ala 1500\nplaced 1\n");
    Outcome get = Scores(at + " get");
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "1. Bob 3000\n2. Ala 1500\n");
    EXPECT_EQ(Scores(at + " put '' 5").status, 1);
    EXPECT_EQ(Scores(at + " put Ala -5").status, 1);
    EXPECT_EQ(Scores(at + " put Ala lots").status, 2);
    EXPECT_EQ(Scores(at + " fetch").status, 2);
    server.Stop(SIGTERM);
    EXPECT_EQ(Scores(at + " get").status, 1);
}
