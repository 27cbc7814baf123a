// korvane-server's web port against a raw WebSocket client: the same requests and framing faults as
// over TCP with the same outcomes, then what only WebSocket has (handshakes, masking, opcodes,
// fragments, pings and closes).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ServerProcess.h"
#include "TestClient.h"
#include "WebSocketClient.h"
#include "server/WebSocketHandshake.h"

namespace {

using Bytes = TestClient::Bytes;
using Table = std::vector<ScoreEntry>;

// Reply codes, compared with the first two bytes of a server payload.
constexpr int SERVER_HIGHSCORES = 2;
constexpr int SERVER_HIGHSCORES_ERROR = 3;
constexpr int SERVER_PUT_SCORE_ERROR = 5;
// Close codes as the WebSocket standard numbers them; the server sends them in the payload of its
// close frame.
constexpr int CLOSE_NORMAL = 1000;
constexpr int CLOSE_PROTOCOL_ERROR = 1002;
constexpr int CLOSE_UNSUPPORTED_DATA = 1003;
constexpr int CLOSE_POLICY_VIOLATION = 1008;
constexpr int CLOSE_TOO_BIG = 1009;

// Changes only the first occurrence. If from is missing, the text comes back unchanged, so a
// misspelled handshake case would send the good request and fail its check for a 400.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Adds the same length prefix as WebSocketClient::SendFrame but returns the bytes, so that a test
// can cut them, join them or send them in an unusual WebSocket frame.
Bytes Framed(const Bytes& payload) {
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    Bytes frame;
    frame.reserve(4 + payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// The bytes of a frame (or of a broken one) as each transport carries them: on TCP as they are,
// on WebSocket as one binary message.
void SendFrameBytes(TestClient& client, const Bytes& bytes) {
    client.SendRaw(bytes);
}
void SendFrameBytes(WebSocketClient& client, const Bytes& bytes) {
    client.SendWebFrame(WebSocketClient::BINARY, bytes);
}

// Runs one list of cases against either client type; the SendFrameBytes overloads hide how the
// bytes travel. Both types offer ClosedByServer, SendFrame and ReadFrame, which is all the
// template needs of them. Close codes are not compared here because TCP has none.
template <typename Client>
void ExpectTheSameOutcomes(const std::function<std::unique_ptr<Client>(bool identify)>& connect,
                           const char* transport) {
    struct Case {
        const char* name;
        bool identify;
        Bytes bytes;
        int answer;  // -1: the server closes the connection
    };
    // Cases with identify false send their own service-id frame as the first one, so the
    // connection must not have sent it already. In "negative count" the bytes FF FF read as a
    // signed 16-bit number are -1. In "frame over the bound" the prefix 00 10 00 00 announces
    // 1048576 bytes and nothing follows, so over TCP the server has to close on the length alone.
    const Case cases[] = {
        {"get", true, Framed(TestClient::GetRequest()), SERVER_HIGHSCORES},
        {"empty nickname", true, Framed(TestClient::PutRequest({{"", 10}})), SERVER_PUT_SCORE_ERROR},
        {"bidi override", true, Framed(TestClient::PutRequest({{"a\u202Eb", 10}})), SERVER_PUT_SCORE_ERROR},
        {"negative count", true, Framed({0, 2, 0xFF, 0xFF}), SERVER_PUT_SCORE_ERROR},
        {"highscores request with a body", true, Framed({0, 1, 0}), SERVER_HIGHSCORES_ERROR},
        {"unknown code", true, Framed({0, 7}), -1},
        {"empty payload", true, Framed({}), -1},
        {"unknown service id", false, Framed({0, 3}), -1},
        {"service id frame of three bytes", false, Framed({0, 2, 0}), -1},
        {"top bit of the length set", true, {0x80, 0, 0, 2, 0, 1}, -1},
        {"frame over the bound", true, {0, 0x10, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        // A new connection for each case, since many of them end with the server closing it.
        std::unique_ptr<Client> client = connect(c.identify);
        SendFrameBytes(*client, c.bytes);
        // A case that ends in a close has no reply to read, and its connection cannot take the
        // follow-up request below.
        if (c.answer < 0) {
            EXPECT_TRUE(client->ClosedByServer()) << transport << ": " << c.name;
            continue;
        }
        EXPECT_EQ(TestClient::Code(client->ReadFrame()), c.answer) << transport << ": " << c.name;
        // The connection stays usable after a refused request.
        client->SendFrame(TestClient::GetRequest());
        EXPECT_EQ(TestClient::Code(client->ReadFrame()), SERVER_HIGHSCORES) << transport << ": " << c.name;
    }
}

Table PutOver(WebSocketClient& client, const Table& scores) {
    client.SendFrame(TestClient::PutRequest(scores));
    auto reply = client.ReadFrame();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a table.
    EXPECT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES);
    return reply ? TestClient::Table(*reply) : Table{};
}

}  // namespace

TEST(WebSocketServer, ServesTheSameRequestsAsTcpFromTheSameTable) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    ASSERT_NE(server.WebPort(), 0);
    ASSERT_NE(server.WebPort(), server.Port());
    // Both runs use the one server. Their refused puts must leave nothing behind, as the exact
    // tables compared further down would show any extra row.
    ExpectTheSameOutcomes<TestClient>(
        [&](bool identify) { return std::make_unique<TestClient>(server.Port(), identify); }, "TCP");
    ExpectTheSameOutcomes<WebSocketClient>(
        [&](bool identify) {
            // The factory passes identify on but always upgrades, so each WebSocket case starts
            // after a finished handshake.
            auto client = std::make_unique<WebSocketClient>(server.WebPort(), true, identify);
            EXPECT_TRUE(client->Upgraded());
            return client;
        },
        "WebSocket");
    // A put over WebSocket is answered with its table, one binary message of one frame, and a
    // TCP client sees it; a TCP put shows up over WebSocket.
    WebSocketClient browser(server.WebPort());
    EXPECT_EQ(PutOver(browser, {{"Zażółć 🚗", 2000}, {"Ala", 1500}}),
              (Table{{"Zażółć 🚗", 2000}, {"Ala", 1500}}));
    TestClient native(server.Port());
    native.SendFrame(TestClient::PutRequest({{"Bob", 1800}}));
    EXPECT_EQ(TestClient::Code(native.ReadFrame()), SERVER_HIGHSCORES);
    browser.SendFrame(TestClient::GetRequest());
    auto reply = browser.ReadFrame();
    ASSERT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES);
    // Bob's 1800 came in over TCP and ranks between the two scores put over WebSocket, so both
    // ports work on one table.
    EXPECT_EQ(TestClient::Table(*reply), (Table{{"Zażółć 🚗", 2000}, {"Bob", 1800}, {"Ala", 1500}}));
    // Only the browser's put held two scores, so this line must come from the WebSocket side.
    EXPECT_NE(server.Log().find(" PUT 2 scores stored, top score 2000"), std::string::npos);
}

// Each case opens its own connection to one shared server, sends one fault and expects an exact
// close code. The request at the end shows that none of these closes disturbed the server itself.
TEST(WebSocketServer, ClosesOnFramesItDoesNotTakeWithTheirCode) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    using Send = std::function<void(WebSocketClient&)>;
    // Six bytes, 0 0 0 2 0 1: a request that would be answered if it came in a proper message, so
    // only the WebSocket framing around it can be at fault.
    const Bytes get = Framed(TestClient::GetRequest());
    struct Case {
        const char* name;
        Send send;
        int code;
    };
    const Case cases[] = {
        {"unmasked frame",
         [&](WebSocketClient& c) { c.SendWebFrame(WebSocketClient::BINARY, get, true, false); },
         CLOSE_PROTOCOL_ERROR},
        {"text message",
         [&](WebSocketClient& c) {
             c.SendWebFrame(WebSocketClient::TEXT, {'h', 'i'});
         },
         CLOSE_UNSUPPORTED_DATA},
        {"reserved bit set", [&](WebSocketClient& c) { c.SendWebFrame(0x40 | WebSocketClient::BINARY, get); },
         CLOSE_PROTOCOL_ERROR},
        {"unknown opcode", [&](WebSocketClient& c) { c.SendWebFrame(3, get); }, CLOSE_PROTOCOL_ERROR},
        {"continuation without a message", [&](WebSocketClient& c) { c.SendWebFrame(0, get); },
         CLOSE_PROTOCOL_ERROR},
        {"new message inside a fragmented one",
         [&](WebSocketClient& c) {
             // Not final, so a message is open; the next data frame would have to be a
             // continuation, but it starts a new binary message.
             c.SendWebFrame(WebSocketClient::BINARY, {0, 0}, false);
             c.SendWebFrame(WebSocketClient::BINARY, get);
         },
         CLOSE_PROTOCOL_ERROR},
        {"ping of 126 bytes",
         [&](WebSocketClient& c) { c.SendWebFrame(WebSocketClient::PING, Bytes(126, 1)); },
         CLOSE_PROTOCOL_ERROR},
        {"fragmented ping", [&](WebSocketClient& c) { c.SendWebFrame(WebSocketClient::PING, {1}, false); },
         CLOSE_PROTOCOL_ERROR},
        // Only the header is sent: the length is refused before any payload is waited for or held.
        {"message of 2^40 bytes announced",
         [&](WebSocketClient& c) { c.SendWebFrame(WebSocketClient::BINARY, {}, true, true, 1ull << 40); },
         CLOSE_TOO_BIG},
        {"one byte over the largest frame announced",
         [&](WebSocketClient& c) {
             // The sum is 68617, one more than the largest message the server takes. It is above
             // 65535, so it travels in the 8-byte length form.
             c.SendWebFrame(WebSocketClient::BINARY, {}, true, true, 4 + 4 + 256 * 268ull + 1);
         },
         CLOSE_TOO_BIG},
        {"fragments adding up to over the largest frame",
         [&](WebSocketClient& c) {
             // The first fragment holds 60004 bytes and the second announces 60000 more. Each
             // would fit alone, but together they make 120004, over the limit of 68616. The server
             // therefore has to add up the fragments, and to do it from the header, since the
             // second one brings no payload.
             c.SendWebFrame(WebSocketClient::BINARY, Framed(Bytes(60000, 0)), false);
             c.SendWebFrame(WebSocketClient::CONTINUATION, {}, true, true, 60000);
         },
         CLOSE_TOO_BIG},
        {"length with its top bit set",
         [&](WebSocketClient& c) { c.SendWebFrame(WebSocketClient::BINARY, {}, true, true, 1ull << 63); },
         CLOSE_PROTOCOL_ERROR},
        {"message shorter than its frame",
         [&](WebSocketClient& c) {
             // The prefix promises 10 bytes but only 2 follow. This is the message of 6 bytes that
             // the log check below looks for.
             c.SendWebFrame(WebSocketClient::BINARY, {0, 0, 0, 10, 0, 1});
         },
         CLOSE_PROTOCOL_ERROR},
        {"message of two frames",
         [&](WebSocketClient& c) {
             // Two complete get requests, 12 bytes in one message. Over a TCP stream they would
             // simply be two frames in a row.
             Bytes two = get;
             two.insert(two.end(), get.begin(), get.end());
             c.SendWebFrame(WebSocketClient::BINARY, two);
         },
         CLOSE_PROTOCOL_ERROR},
        {"frame split over two messages",
         [&](WebSocketClient& c) {
             // The prefix promises 2 bytes and one is here; the other comes in the next message. A
             // byte stream would join them, but a message has to hold its whole frame, so the
             // first message is already refused.
             c.SendWebFrame(WebSocketClient::BINARY, {0, 0, 0, 2, 0});
             c.SendWebFrame(WebSocketClient::BINARY, {1});
         },
         CLOSE_PROTOCOL_ERROR},
        {"empty message", [&](WebSocketClient& c) { c.SendWebFrame(WebSocketClient::BINARY, {}); },
         CLOSE_PROTOCOL_ERROR},
        {"unknown code in a good message",
         [&](WebSocketClient& c) {
             // The framing is right at both layers and only the request code is unknown, hence the
             // policy code instead of the protocol error.
             c.SendFrame({0, 7});
         },
         CLOSE_POLICY_VIOLATION},
    };
    for (const Case& c : cases) {
        // The constructor has already sent the service-id frame, so what the case sends is the
        // first thing after it.
        WebSocketClient client(server.WebPort());
        ASSERT_TRUE(client.Upgraded()) << c.name;
        c.send(client);
        // An exact code also proves that the server sent a well-formed close frame and then ended
        // the connection; a bare close would give -1.
        EXPECT_EQ(client.CloseCode(), c.code) << c.name;
    }
    std::string log = server.Log();
    EXPECT_NE(log.find("closed: unmasked WebSocket frame"), std::string::npos);
    EXPECT_NE(log.find("closed: WebSocket message holds more than one frame"), std::string::npos);
    EXPECT_NE(log.find("closed: WebSocket message of 6 bytes holds no whole frame"), std::string::npos);
    // Still serving.
    WebSocketClient after(server.WebPort());
    after.SendFrame(TestClient::GetRequest());
    EXPECT_EQ(TestClient::Code(after.ReadFrame()), SERVER_HIGHSCORES);
}

TEST(WebSocketServer, AnswersPingsReassemblesFragmentsAndClosesOnClose) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    WebSocketClient client(server.WebPort());
    ASSERT_TRUE(client.Upgraded());
    client.SendWebFrame(WebSocketClient::PING, {'h', 'i'});
    // Read as a raw frame, because ReadFrame accepts only binary messages and would drop the pong.
    auto pong = client.ReadWebFrame();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->opcode, WebSocketClient::PONG);
    EXPECT_EQ(pong->payload, (Bytes{'h', 'i'}));
    // A put in three fragments, with a ping and an empty fragment between them.
    const Bytes put = Framed(TestClient::PutRequest({{"Cezary", 3000}}));
    // The first cut falls inside the 4-byte length prefix, so the server cannot even know the
    // frame's length until a later fragment arrives.
    client.SendWebFrame(WebSocketClient::BINARY, Bytes(put.begin(), put.begin() + 3), false);
    client.SendWebFrame(WebSocketClient::PING, {});
    // An empty fragment that is not final adds nothing and must not end the message.
    client.SendWebFrame(WebSocketClient::CONTINUATION, {}, false);
    client.SendWebFrame(WebSocketClient::CONTINUATION, Bytes(put.begin() + 3, put.end() - 1), false);
    // Only this last byte is marked final, so the put can be handled no earlier than now.
    client.SendWebFrame(WebSocketClient::CONTINUATION, Bytes(put.end() - 1, put.end()));
    // The pong has to be read before the reply: the ping was sent while the message was still
    // open, and ReadFrame would return nothing on meeting the pong.
    pong = client.ReadWebFrame();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->opcode, WebSocketClient::PONG);
    auto reply = client.ReadFrame();
    ASSERT_EQ(TestClient::Code(reply), SERVER_HIGHSCORES);
    EXPECT_EQ(TestClient::Table(*reply), (Table{{"Cezary", 3000}}));
    // A close is answered with a close of the same code, then the connection ends.
    client.SendWebFrame(WebSocketClient::CLOSE, {0x03, 0xE8});
    EXPECT_EQ(client.CloseCode(), CLOSE_NORMAL);
}

TEST(WebSocketServer, RefusesBadHandshakesWith400) {
    // Checks the server's own key function against the same key and value that WebSocketClient's
    // constructor compares, so a mismatch here would also explain failed upgrades elsewhere.
    EXPECT_EQ(WebSocketHandshake::AcceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    const std::string good = WebSocketClient::Request();
    struct Case {
        const char* name;
        std::string request;
    };
    // Nearly all cases spoil one thing in a request that is otherwise accepted. The good key is 24
    // base64 characters ending in two "=", which decode to 16 bytes. The 15-byte key has 20
    // characters, while the 17-byte one also has 24 but a single "=", so checking the text length
    // alone would let it pass. The last case gives its length of 6 explicitly, because a string
    // built from the literal alone would end at the first zero byte.
    const Case cases[] = {
        {"POST", Replace(good, "GET", "POST")},
        {"HTTP/1.0", Replace(good, "HTTP/1.1", "HTTP/1.0")},
        {"no path", Replace(good, "GET / ", "GET  ")},
        {"no Host", Replace(good, "Host: 127.0.0.1:8001\r\n", "")},
        {"no Upgrade", Replace(good, "Upgrade: websocket\r\n", "")},
        {"Upgrade to another protocol", Replace(good, "Upgrade: websocket", "Upgrade: h2c")},
        {"Connection without upgrade", Replace(good, "keep-alive, Upgrade", "keep-alive")},
        {"version 8", Replace(good, "Version: 13", "Version: 8")},
        {"no key", Replace(good, "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n", "")},
        {"key of 15 bytes", WebSocketClient::Request("MTIzNDU2Nzg5MDEyMzQ1")},
        {"key of 17 bytes", WebSocketClient::Request("MTIzNDU2Nzg5MDEyMzQ1Njc=")},
        {"key not in base64", WebSocketClient::Request("dGhlIHNhbXBsZSBub25j!!==")},
        {"two keys", WebSocketClient::Request("dGhlIHNhbXBsZSBub25jZQ==",
                                              "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n")},
        {"header line without a colon", WebSocketClient::Request("dGhlIHNhbXBsZSBub25jZQ==", "Broken\r\n")},
        {"folded header line", WebSocketClient::Request("dGhlIHNhbXBsZSBub25jZQ==", " folded\r\n")},
        {"bare line feeds", Replace(Replace(good, "\r\nHost", "\nHost"), "\r\nOrigin", "\nOrigin")},
        {"header of 9000 bytes",
         WebSocketClient::Request("dGhlIHNhbXBsZSBub25jZQ==", "X: " + std::string(9000, 'a'))},
        {"the TCP protocol's first frame", std::string("\0\0\0\2\0\2", 6)},
    };
    for (const Case& c : cases) {
        // Without upgrade the constructor sends nothing, so the case's request is the first thing
        // the server reads.
        WebSocketClient client(server.WebPort(), false);
        std::string answer = client.Handshake(c.request);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 Bad Request\r\n")) << c.name << ": " << answer;
        // After the 400 the connection has to end with nothing more sent; a plain end without a
        // close frame counts as closed here.
        EXPECT_TRUE(client.ClosedByServer()) << c.name;
    }
    // Comes from the "version 8" case.
    EXPECT_NE(server.Log().find("closed: WebSocket handshake refused: Sec-WebSocket-Version is not 13"),
              std::string::npos);
    // The good request is taken in pieces too.
    WebSocketClient pieces(server.WebPort(), false);
    // 30 bytes end inside the value of the Host line. The pause makes it likely that the server
    // reads this part on its own and has to keep it until the rest comes.
    pieces.SendRaw(Bytes(good.begin(), good.begin() + 30));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(pieces.Handshake(good.substr(30)).starts_with("HTTP/1.1 101 Switching Protocols\r\n"));
}

// The first server runs with short timeouts and four clients that differ in what they send; the
// second runs with a cap of two connections per address.
TEST(WebSocketServer, SharesTheTcpLimitsAndTimesOutAnUnfinishedHandshake) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--idle-timeout-ms", "400", "--web-handshake-ms", "300"}));
    // One client stops in the middle of the request line and the other sends nothing at all; the
    // handshake limit of 300 ms has to end both.
    WebSocketClient unfinished(server.WebPort(), false);
    unfinished.SendRaw({'G', 'E', 'T', ' ', '/', ' '});
    WebSocketClient silent(server.WebPort(), false);
    // Pings are no frames of the game: a client that only pings times out like an idle TCP one,
    // while keep-alive frames hold a connection open.
    WebSocketClient pinger(server.WebPort());
    WebSocketClient alive(server.WebPort());
    // The loop lasts at least 800 ms, twice the idle timeout, with a frame every 100 ms or so.
    // Once the server has closed the pinger, its later sends fail without effect, as SendRaw
    // ignores errors.
    for (int i = 0; i < 8; ++i) {
        pinger.SendWebFrame(WebSocketClient::PING, {});
        alive.SendFrame({0, 0});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(unfinished.ClosedByServer());
    EXPECT_TRUE(silent.ClosedByServer());
    alive.SendFrame(TestClient::GetRequest());
    // The first frame read is the answer to the get, so the keep-alive frames before it were not
    // answered.
    EXPECT_EQ(TestClient::Code(alive.ReadFrame()), SERVER_HIGHSCORES);
    std::string log = server.Log();
    EXPECT_NE(log.find("closed: no WebSocket handshake in time"), std::string::npos);
    // This line comes from the pinger: the clients without a handshake are closed for another
    // reason, and the keep-alive client is still being served.
    EXPECT_NE(log.find("closed: idle timeout"), std::string::npos);
    // The per-address cap counts both ports: with a TCP and a WebSocket client open, a third is refused.
    ServerProcess capped;
    ASSERT_TRUE(capped.Start({"--max-per-address", "2"}));
    // Stays open until the test ends and so keeps holding one of the two places.
    TestClient native(capped.Port());
    WebSocketClient browser(capped.WebPort());
    EXPECT_TRUE(browser.Upgraded());
    WebSocketClient third(capped.WebPort(), false);
    // An empty answer means that the server closed without any HTTP reply, not even a 400,
    // although the request itself is good.
    EXPECT_TRUE(third.Handshake(WebSocketClient::Request()).empty());
    EXPECT_TRUE(third.ClosedByServer());
}
