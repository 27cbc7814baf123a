/*
 * Exercises the client side of the highscore exchange, both through Connection and Highscores in
 * this process and through the korvane-scores program run by a shell. Most tests start a real
 * server with ServerProcess, connect, send one message and poll for the reply, whose code must be
 * read before the rest of it. ForgingServer takes the server's place where a test has to choose
 * the exact bytes of the answer. The waits on a Connection are bounded polls, so a silent server
 * fails a test instead of hanging it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../net/TestTexts.h"
#include "ServerProcess.h"
#include "hud/TextBox.h"
#include "net/Connection.h"
#include "net/Highscores.h"

namespace {

// Only the host and port are set; the other settings keep their defaults.
Connection::Settings To(std::uint16_t port) {
    Connection::Settings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    return settings;
}

/// The first reply with code (waiting at most 10 s), skipping other codes as the game does.
std::optional<Message> Answer(Connection& connection) {
    // A failed connection ends the wait early. The first message is returned whatever its code, so
    // callers read and check the code themselves.
    for (int i = 0; i < 1000 && connection.GetState() != Connection::STATE_IO_FAILED; ++i) {
        if (auto message = connection.GetMessage()) {
            return message;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// Waits up to about 10 s for the connecting state to end, then judges by the state it finds, so a
// timeout and a failed connection both give false.
bool Connected(Connection& connection) {
    for (int i = 0; i < 1000 && connection.GetState() == Connection::STATE_CONNECTING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return connection.GetState() == Connection::STATE_CONNECTED;
}

// What a finished program left: its exit status, or -1 when it did not exit normally, and its
// standard output.
struct Outcome {
    int status;
    std::string out;
};

Outcome Scores(const std::string& arguments) {
    // The arguments go to the shell unquoted, so a test writes its own quotes, as in put '' 5 for
    // an empty nickname. Error output is dropped and never mixes with the text compared.
    std::string command = ServerProcess::BinaryPath("korvane-scores") + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[256];
    // Reads until the program closes its output. Closing the pipe sooner could end the program
    // with SIGPIPE and change its status.
    while (std::size_t got = fread(chunk, 1, sizeof chunk, pipe)) {
        out.append(chunk, got);
    }
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

/// A one-shot server on 127.0.0.1 that answers the first request with payload, whatever it was.
class ForgingServer {
public:
    // The socket is already listening when the constructor returns, so a client may connect at
    // once, even before the worker thread reaches accept.
    explicit ForgingServer(std::vector<std::uint8_t> payload) {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port stays 0, which lets the kernel pick a free one; getsockname reads it back for
        // the public port field.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        std::uint32_t size = static_cast<std::uint32_t>(payload.size());
        // A frame is a four-byte length, highest byte first, followed by the payload: the four
        // bytes 0, 2, 0xFF, 0xFE go out after 0, 0, 0, 4.
        std::vector<std::uint8_t> frame = {
            static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
            static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
        frame.insert(frame.end(), payload.begin(), payload.end());
        // The frame is captured by copy because the constructor's locals are gone while the thread
        // runs. The listener is reached through this, so the destructor has to join before the
        // object ends.
        worker = std::thread([this, frame] {
            int fd = accept(listener, nullptr, nullptr);
            std::uint8_t request[12];
            std::size_t got = 0;
            // TCP may deliver the request in pieces, so this gathers 12 bytes, or stops when the
            // client closes or recv fails. The content is not looked at.
            while (fd >= 0 && got < sizeof request) {
                ssize_t n = recv(fd, request + got, sizeof request - got, 0);
                if (n <= 0) {
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
            // MSG_NOSIGNAL keeps a client that has already left from ending the test process with
            // SIGPIPE.
            send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
            // Leaves the client time to read the reply before the connection closes.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            close(fd);
        });
    }
    ~ForgingServer() {
        // The shutdown wakes an accept still waiting for a client, without which join could block
        // for good. The descriptor is closed last, when the worker can no longer use it.
        shutdown(listener, SHUT_RDWR);
        worker.join();
        close(listener);
    }
    std::uint16_t port = 0;

private:
    int listener = -1;
    std::thread worker;
};

}  // namespace

TEST(HighscoreClient, CommandLineClientEscapesNicknamesAndRefusesANegativeCount) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> payload;
        int status;
        std::string out;
    };
    Message forged(64);
    // The payload is the reply code, the number of entries, then a nickname and a score for each.
    forged.WriteShort(Highscores::SERVER_HIGHSCORES);
    forged.WriteShort(3);
    forged.WriteUTF8("\x1B]0;owned\x07\x1B[2J");  // retitles and clears a terminal
    forged.WriteLong(9);
    forged.WriteUTF8("x 1\n2. forged");  // a line of its own
    forged.WriteLong(8);
    forged.WriteUTF8("\u202Etxt.exe");  // shown reversed
    forged.WriteLong(7);
    // Control characters are expected as \x and two hex digits, so the line break in the second
    // nickname prints as \x0A and the output keeps three lines. In the second payload the count
    // 0xFFFE is -2 as a signed 16-bit number.
    const Case cases[] = {
        {"forged nicknames",
         {forged.Payload().begin(), forged.Payload().end()},
         0,
         "1. \\x1B]0;owned\\x07\\x1B[2J 9\n2. x 1\\x0A2. forged 8\n3. \\u{202E}txt.exe 7\n"},
        {"negative count", {0, 2, 0xFF, 0xFE}, 1, ""},
    };
    for (const Case& c : cases) {
        // Each case needs its own server, since one accepts a single connection.
        ForgingServer server(c.payload);
        Outcome got = Scores("--host 127.0.0.1 --port " + std::to_string(server.port) + " get");
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.out, c.out) << c.name;
    }
}

TEST(HighscoreClient, SubmitsTheQueueAndShowsWhereEachScorePlaced) {
    ServerProcess server;
    // With room for two entries, 1500 and 900 take places 1 and 2 and 20 falls out, so one request
    // shows both kinds of result.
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
    // The lines follow the scores, not the queue: Bob was queued second but comes last.
    EXPECT_EQ(box.Text(), "Ala 1500 is 1\n\nZażółć 900 is 2\n\nBob 20 out");
    // The answer empties the whole queue, including the score that did not place.
    EXPECT_FALSE(highscores.IsScoreToSubmit());

    // A fresh visit fetches the table the server now holds.
    connection.Open(0);
    ASSERT_TRUE(Connected(connection));
    Message get(2);
    get.WriteShort(Highscores::CLIENT_GET_HIGHSCORES);
    connection.SendMessage(get);
    reply = Answer(connection);
    // The code variable still holds the value from the first reply, so ReadShort must succeed
    // before the comparison means anything.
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
    // Connected would return false for a timeout as well as for a failure, so the wait is written
    // out here and the exact state checked afterwards.
    for (int i = 0; i < 1000 && connection.GetState() == Connection::STATE_CONNECTING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(connection.GetState(), Connection::STATE_CONNECT_FAILED);
    connection.Close();
    // The entry the rules refuse leaves the queue when the file is loaded; the rest stays queued.
    Highscores reloaded(highscores.Path());
    EXPECT_TRUE(reloaded.Load());
    // Neither the refusal nor the failed connection removed Ala's score.
    EXPECT_EQ(reloaded.LocalRecords(), (std::vector<Highscores::Score>{{"Ala", 10}}));
}

TEST(HighscoreClient, CommandLineClientPutsAndGets) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    std::string at = "--host 127.0.0.1 --port " + std::to_string(server.Port());
    Outcome put = Scores(at + " put Ala 1500");
    EXPECT_EQ(put.status, 0);
    EXPECT_EQ(put.out, "1. Ala 1500\nplaced 1\n");
    // The place printed is that of the score just sent, while the table lists all entries: 3000
    // goes above the earlier 1500.
    EXPECT_EQ(Scores(at + " put Bob 3000").out, "1. Bob 3000\n2. Ala 1500\nplaced 1\n");
    Outcome get = Scores(at + " get");
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "1. Bob 3000\n2. Ala 1500\n");
    // Status 1 stands for a refused score or a server that cannot be reached, status 2 for a
    // command line that makes no sense, such as a score that is no number.
    EXPECT_EQ(Scores(at + " put '' 5").status, 1);
    EXPECT_EQ(Scores(at + " put Ala -5").status, 1);
    EXPECT_EQ(Scores(at + " put Ala lots").status, 2);
    EXPECT_EQ(Scores(at + " fetch").status, 2);
    server.Stop(SIGTERM);
    EXPECT_EQ(Scores(at + " get").status, 1);
}
