/*
 * Runs a Connection over real loopback sockets against a scripted server and checks the bytes
 * sent, the messages received, the log and the state. On the wire each frame is a four-byte
 * big-endian length and then that many bytes, and the service id goes first. Connecting, sending
 * and receiving happen on other threads, so the tests poll for a state, a message or a log line
 * and do not expect it at once. A failed connection stays failed until Close, and only then can
 * Open start again.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "LogCapture.h"
#include "ScriptedPeer.h"
#include "net/Connection.h"

namespace {

using Bytes = ScriptedPeer::Bytes;
// Length 2, then the service id 2 as a big-endian short. It matches the 2 that each test passes to
// the Connection's constructor.
const Bytes SERVICE_FRAME = {0, 0, 0, 2, 0, 2};

// Leaves every other setting at its default. The tests that need short timeouts change the copy
// they get back.
Connection::Settings To(std::uint16_t port) {
    Connection::Settings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    return settings;
}

/// Waits (at most 10 s) until the connection leaves state from.
std::uint8_t StateAfter(Connection& connection, std::uint8_t from) {
    // Returns whichever state comes next, so a wrong one fails at once. After the time limit it
    // returns the unchanged state, and the caller's comparison fails instead of the test hanging.
    for (int i = 0; i < 1000 && connection.GetState() == from; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return connection.GetState();
}

/// Waits (at most 10 s) until the connection reaches state target; returns the state then.
std::uint8_t WaitForState(Connection& connection, std::uint8_t target) {
    // Passes over states in between, which suits a failure that may come before or after the
    // connected state was seen.
    for (int i = 0; i < 1000 && connection.GetState() != target; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return connection.GetState();
}

// GetMessage returns at once, with nothing if no message has arrived yet, so this polls for up to
// 10 s. Nothing after that means that no message came.
std::optional<Message> NextMessage(Connection& connection) {
    for (int i = 0; i < 1000; ++i) {
        if (auto message = connection.GetMessage()) {
            return message;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

Bytes Frame(const Message& message) {
    auto payload = message.Payload();
    // Fills only the lowest of the four length bytes, so it is for payloads of up to 255 bytes.
    Bytes bytes = {0, 0, 0, static_cast<std::uint8_t>(payload.size())};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

}  // namespace

TEST(Connection, UnreachableServerFailsAfterTheDelayAndDropsMessages) {
    LogCapture log;
    Connection connection(2, To(ScriptedPeer::UnusedPort()));
    connection.Open(300);
    EXPECT_EQ(connection.GetState(), Connection::STATE_CONNECTING);
    // Half of the 300 ms delay. Nothing listens on the port, so an attempt made without waiting
    // would already have failed by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(connection.GetState(), Connection::STATE_CONNECTING);  // still waiting out the delay
    EXPECT_EQ(StateAfter(connection, Connection::STATE_CONNECTING), Connection::STATE_CONNECT_FAILED);
    EXPECT_EQ(log.Count("Failed to connect "), 1);
    EXPECT_EQ(log.Lines().front(), "connecting...");
    Message dropped(2);
    dropped.WriteShort(1);
    // Must return without blocking or changing the state, although there is no connection to send
    // on.
    connection.SendMessage(dropped);
    connection.Open(0);  // final until Close
    EXPECT_EQ(connection.GetState(), Connection::STATE_CONNECT_FAILED);
    // Still one line, which shows that the second Open was ignored and did not just fail again.
    EXPECT_EQ(log.Count("connecting..."), 1);
    connection.Close();
    EXPECT_EQ(connection.GetState(), Connection::STATE_CLOSED);
    EXPECT_EQ(log.Lines().back(), "connection closed");
}

TEST(Connection, SendsTheServiceIdThenEachQueuedMessageAsOneFrame) {
    LogCapture log;
    ScriptedPeer peer;
    Connection connection(2, To(peer.Port()));
    connection.Open(0);
    int server = peer.Accept();
    ASSERT_GE(server, 0);
    EXPECT_EQ(ScriptedPeer::Read(server, 6), SERVICE_FRAME);
    ASSERT_EQ(StateAfter(connection, Connection::STATE_CONNECTING), Connection::STATE_CONNECTED);
    Message get(2);
    get.WriteShort(1);
    // The 4 is no limit on the message: two shorts, a four-byte text length and two letters make
    // 10 bytes, the length expected in the frame below.
    Message put(4);
    put.WriteShort(2);
    put.WriteShort(0);
    put.WriteUTF8("AB");
    connection.SendMessage(get);
    connection.SendMessage(put);
    EXPECT_EQ(ScriptedPeer::Read(server, 6), (Bytes{0, 0, 0, 2, 0, 1}));
    EXPECT_EQ(ScriptedPeer::Read(server, 14), (Bytes{0, 0, 0, 10, 0, 2, 0, 0, 0, 0, 0, 2, 'A', 'B'}));
    connection.Close();
    // The last line in the log, after both workers' "stopped" lines, so Close reports only once
    // they have ended.
    EXPECT_EQ(log.Lines().back(), "connection closed");
    EXPECT_EQ(log.Count("receiver stopped"), 1);
    EXPECT_EQ(log.Count("sender stopped"), 1);
    EXPECT_EQ(log.Count("receiver failed"), 0);  // a receiver stopped by Close ends quietly
}

TEST(Connection, TurnsServerFramesIntoMessagesOrFailsOnBadFrames) {
    struct Case {
        const char* name;
        Bytes fromServer;
        bool closeAfter;
        std::uint8_t state;
        const char* logLine;
        // The messages that must arrive before the state is checked. {{}} means one message with
        // no bytes, {} means no message at all.
        std::vector<Bytes> messages;
    };
    // The two refused lengths are 0x80000002, which is negative as a signed number, and 0x00100001
    // = 1048577. Both must fail on the header alone, since no body of that size follows.
    const Case cases[] = {
        {"empty frame", {0, 0, 0, 0}, false, Connection::STATE_CONNECTED, nullptr, {{}}},
        {"two frames in order",
         {0, 0, 0, 2, 0, 2, 0, 0, 0, 1, 9},
         false,
         Connection::STATE_CONNECTED,
         nullptr,
         {{0, 2}, {9}}},
        {"top bit set",
         {0x80, 0, 0, 2, 0, 0},
         false,
         Connection::STATE_IO_FAILED,
         "receiver read header failed -1",
         {}},
        {"longer than the bound",
         {0, 0x10, 0, 1},
         false,
         Connection::STATE_IO_FAILED,
         "receiver read header failed -1",
         {}},
        {"closed inside the header",
         {0, 0},
         true,
         Connection::STATE_IO_FAILED,
         "receiver read header failed -1",
         {}},
        {"closed inside the body",
         {0, 0, 0, 5, 1, 2},
         true,
         Connection::STATE_IO_FAILED,
         "receiver read body failed 0",
         {}},
        {"closed after a frame",
         {0, 0, 0, 1, 7},
         true,
         Connection::STATE_IO_FAILED,
         "receiver read header failed -1",
         {{7}}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ScriptedPeer peer;
        Connection connection(2, To(peer.Port()));
        connection.Open(0);
        int server = peer.Accept();
        ASSERT_GE(server, 0) << c.name;
        ASSERT_EQ(ScriptedPeer::Read(server, 6), SERVICE_FRAME) << c.name;
        // One write for all the bytes, so two frames can arrive together and the receiver has to
        // split them by their lengths.
        ScriptedPeer::Write(server, c.fromServer);
        if (c.closeAfter) {
            // Ends the stream after the bytes already written, so a complete frame before the end
            // is still delivered.
            shutdown(server, SHUT_RDWR);
        }
        for (const Bytes& expected : c.messages) {
            auto message = NextMessage(connection);
            ASSERT_TRUE(message) << c.name;
            EXPECT_EQ(message->Buffer(), expected) << c.name;
            // A received message is ready to be read from its first byte.
            EXPECT_EQ(message->Position(), 0) << c.name;
        }
        if (c.logLine != nullptr) {
            EXPECT_TRUE(log.WaitFor(c.logLine)) << c.name;
        }
        EXPECT_EQ(WaitForState(connection, c.state), c.state) << c.name;
        // Nothing is left over: a broken frame must not produce a partial message.
        EXPECT_FALSE(connection.GetMessage()) << c.name;
        connection.Close();
        EXPECT_EQ(connection.GetState(), Connection::STATE_CLOSED) << c.name;
    }
}

TEST(Connection, ServerClosingAtOnceStaysVisibleAsFailure) {
    // The worker may fail before the connect thread's last step; the failure must not be hidden.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ScriptedPeer peer;
        Connection connection(2, To(peer.Port()));
        connection.Open(0);
        int server = peer.Accept();
        ASSERT_GE(server, 0);
        shutdown(server, SHUT_RDWR);
        EXPECT_EQ(WaitForState(connection, Connection::STATE_IO_FAILED), Connection::STATE_IO_FAILED);
        connection.Close();
    }
}

TEST(Connection, SendsKeepAliveAfterEveryIdleInterval) {
    LogCapture log;
    ScriptedPeer peer;
    Connection::Settings settings = To(peer.Port());
    // Short enough for two keep-alives to arrive quickly. The second read shows that the timer
    // starts again after the first.
    settings.keepAliveMillis = 100;
    Connection connection(2, settings);
    connection.Open(0);
    int server = peer.Accept();
    ASSERT_GE(server, 0);
    ASSERT_EQ(ScriptedPeer::Read(server, 6), SERVICE_FRAME);
    // A keep-alive is an ordinary frame whose two-byte payload is 0.
    EXPECT_EQ(ScriptedPeer::Read(server, 6), (Bytes{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(ScriptedPeer::Read(server, 6), (Bytes{0, 0, 0, 2, 0, 0}));
    connection.Close();
}

TEST(Connection, DefaultKeepAliveWaitsLongerThanAnInstant) {
    ScriptedPeer peer;
    Connection connection(2, To(peer.Port()));
    connection.Open(0);
    int server = peer.Accept();
    ASSERT_GE(server, 0);
    ASSERT_EQ(ScriptedPeer::Read(server, 6), SERVICE_FRAME);
    EXPECT_TRUE(ScriptedPeer::Silent(server, 300));
    connection.Close();
}

TEST(Connection, SilentServerTimesOutTheReceiver) {
    LogCapture log;
    ScriptedPeer peer;
    Connection::Settings settings = To(peer.Port());
    // The server accepts and then sends nothing, so the receiver's wait runs out after 200 ms.
    // That counts as a failure of the connection, not as idleness.
    settings.socketTimeoutMillis = 200;
    Connection connection(2, settings);
    connection.Open(0);
    int server = peer.Accept();
    ASSERT_GE(server, 0);
    EXPECT_TRUE(log.WaitFor("receiver failed timed out"));
    EXPECT_EQ(WaitForState(connection, Connection::STATE_IO_FAILED), Connection::STATE_IO_FAILED);
    connection.Close();
}

TEST(Connection, CloseDuringTheDelayEndsTheAttempt) {
    LogCapture log;
    ScriptedPeer peer;
    Connection connection(2, To(peer.Port()));
    // Ten minutes, so the test can finish only if Close interrupts the wait.
    connection.Open(600000);
    ASSERT_EQ(connection.GetState(), Connection::STATE_CONNECTING);
    // Makes sure the attempt has started before Close, so its failure line is certain to be
    // expected below.
    ASSERT_TRUE(log.WaitFor("connecting..."));
    connection.Close();
    EXPECT_EQ(connection.GetState(), Connection::STATE_CLOSED);
    EXPECT_EQ(log.Count("Failed to connect "), 1);
    EXPECT_EQ(log.Lines().back(), "connection closed");
}

TEST(Connection, CloseCutsAPendingConnectShort) {
    LogCapture log;
    // A listener whose accept queue is full drops new connection requests, so connect hangs.
    ScriptedPeer peer(0);
    // Connects and is never accepted, so it keeps its place in the queue. It has to stay open
    // until the end, because the hanging connect depends on it.
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(peer.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    Connection connection(2, To(peer.Port()));
    connection.Open(0);
    // Gives the attempt time to reach its connect. With no delay set, a state that is still
    // connecting means that the connect itself hangs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(connection.GetState(), Connection::STATE_CONNECTING);
    connection.Close();
    EXPECT_EQ(connection.GetState(), Connection::STATE_CLOSED);
    // The reason in the line is the closing, which tells this end apart from a refusal or a
    // timeout.
    EXPECT_EQ(log.Count("Failed to connect connection closed"), 1);
    EXPECT_EQ(log.Count("connected to server"), 0);
    EXPECT_EQ(log.Lines().back(), "connection closed");
    close(filler);
}

TEST(Connection, OpensAgainOnlyAfterClose) {
    LogCapture log;
    ScriptedPeer peer;
    Connection connection(2, To(peer.Port()));
    connection.Open(0);
    int first = peer.Accept();
    ASSERT_GE(first, 0);
    ASSERT_EQ(ScriptedPeer::Read(first, 6), SERVICE_FRAME);
    shutdown(first, SHUT_RDWR);
    ASSERT_EQ(WaitForState(connection, Connection::STATE_IO_FAILED), Connection::STATE_IO_FAILED);
    // Ignored, because the failed connection has not been closed: the state stays and no second
    // "connecting..." is logged.
    connection.Open(0);
    EXPECT_EQ(connection.GetState(), Connection::STATE_IO_FAILED);
    EXPECT_EQ(log.Count("connecting..."), 1);
    connection.Close();
    // The same object starts afresh, with a new socket and the service id sent again.
    connection.Open(0);
    int second = peer.Accept();
    ASSERT_GE(second, 0);
    EXPECT_EQ(ScriptedPeer::Read(second, 6), SERVICE_FRAME);
    EXPECT_EQ(StateAfter(connection, Connection::STATE_CONNECTING), Connection::STATE_CONNECTED);
    Message get(2);
    get.WriteShort(1);
    connection.SendMessage(get);
    // Sending works too after the second Open, so the sender was restarted along with the socket.
    EXPECT_EQ(ScriptedPeer::Read(second, 6), Frame(get));
    connection.Close();
    EXPECT_EQ(log.Count("connection closed"), 2);
}
