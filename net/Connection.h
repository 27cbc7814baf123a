#pragma once
// The client side of the link to the highscore server: one TCP connection opened on demand by
// the highscore screens and closed when they are left. Three background threads (connect,
// receive, send) do every blocking network operation; the main thread only calls Open, GetState,
// SendMessage, GetMessage and Close, and only Close blocks (until the workers have ended).
//
// Frames on the wire: a 4-byte big-endian length (top bit clear) and that many payload bytes.
// The first client frame is the 2-byte service id; after 15 s without traffic the client sends
// the keep-alive frame 00 00 00 02 00 00. Received frames are cut by a FrameReader, whose buffer
// grows only with the bytes that arrive.
//
// In the browser (ConnectionWebSocket.cpp) there are no threads and no TCP: the same frames travel
// over a WebSocket, one frame per binary message, driven by the browser's events between frames.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/Message.h"

class Connection {
public:
    static constexpr std::uint8_t STATE_CLOSED = 0;
    static constexpr std::uint8_t STATE_CONNECTING = 1;
    static constexpr std::uint8_t STATE_CONNECTED = 2;
    static constexpr std::uint8_t STATE_CONNECT_FAILED = 3;
    static constexpr std::uint8_t STATE_IO_FAILED = 4;

    /// Largest server frame (bytes) the receiver accepts; a longer one counts as a bad header.
    static constexpr std::int32_t MAX_FRAME_LENGTH = 1 << 20;

    /// Where and how to connect. The defaults are the game's; tests shorten the intervals.
    struct Settings {
        std::string host;                                ///< empty: ServerAddress::Host()
        std::uint16_t port = 8000;                       ///< TCP port
        int keepAliveMillis = 15000;                     ///< idle time (ms) before a keep-alive frame
        int socketTimeoutMillis = 60000;                 ///< connect, receive and send timeout (ms)
        std::int32_t maxFrameLength = MAX_FRAME_LENGTH;  ///< bytes
    };

    explicit Connection(std::int16_t sid);
    Connection(std::int16_t sid, Settings settings);
    /// Closes the connection (joins the workers).
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::uint8_t GetState() const { return state.load(); }
    /// Only in STATE_CLOSED: starts connecting after delay milliseconds.
    void Open(int delay);
    /// Only in STATE_CONNECTED: queues the message for the sender; otherwise it is dropped.
    void SendMessage(Message message);
    /// The oldest received message, or none. Never blocks.
    std::optional<Message> GetMessage();
    /// Stops the workers, cuts a pending connect attempt short, discards both queues, STATE_CLOSED.
    void Close();

private:
    void SetState(std::uint8_t s) { state.store(s); }
    /// Sets a failure state unless the connection is already failed or closed.
    void SetFailed(std::uint8_t failure);
    void Connect();
    /// Resolves and connects; returns the socket or -1 with error set. Cancelled by Close.
    int ConnectSocket(std::string& error);
    void startReceiving();
    void startSending();
    void Receive();
    void Send();
    bool WriteFrame(const Message& message, std::string& error);
    bool WaitForConnectDelay();

    std::atomic<std::uint8_t> state{STATE_CLOSED};
    std::atomic<bool> running{false};
    std::int16_t serviceId;
    int connectDelayMillis = 0;
    Settings settings;

    std::thread connectThread;
    std::thread receiveThread;
    std::thread sendThread;
    std::atomic<int> client{-1};  ///< the socket while it exists
    int cancelEvent = -1;         ///< wakes a pending connect attempt when Close runs

    std::mutex msgOutLock;
    std::condition_variable msgOutSignal;
    std::deque<Message> msgOutQueue;
    std::mutex msgInLock;
    std::deque<Message> msgInQueue;

    std::mutex delayLock;
    std::condition_variable delaySignal;

    Message ping;

#ifdef __EMSCRIPTEN__
    struct WebSocketLink;  ///< the browser's socket, its timers and its frame reader
    std::unique_ptr<WebSocketLink> link;
#endif
};
