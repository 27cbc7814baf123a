// The browser's Connection: the same states and frames as the TCP one, over a WebSocket. Browsers
// open no TCP sockets and the web build has no threads, so the socket's events (open, message,
// error, close) and two timers (the connect delay and timeout, the keep-alive) arrive as callbacks
// on the main thread between frames; Open, SendMessage and Close never wait.

#include <emscripten/em_asm.h>
#include <emscripten/eventloop.h>
#include <emscripten/websocket.h>

#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "net/Connection.h"
#include "net/FrameReader.h"
#include "net/ServerAddress.h"

namespace {

// A host name or address that can stand in a URL as it is; anything else could change the URL.
bool IsPlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253) {
        return false;
    }
    for (char c : host) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '.' && c != '-' && c != ':') {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> Frame(const Message& message) {
    std::span<const std::uint8_t> payload = message.Payload();
    std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> frame = {
        static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
        static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

}  // namespace

struct Connection::WebSocketLink {
    Connection& owner;
    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    long connectTimer = 0;    ///< the connect delay, then the connect timeout
    long keepAliveTimer = 0;  ///< fires after keepAliveMillis without a sent frame
    FrameReader reader;

    explicit WebSocketLink(Connection& ownerIn)
        : owner(ownerIn), reader(static_cast<std::uint32_t>(ownerIn.settings.maxFrameLength)) {}
    ~WebSocketLink() { Stop(); }

    void Stop() {
        ClearTimer(connectTimer);
        ClearTimer(keepAliveTimer);
        if (socket > 0) {
            // Deleting drops the callbacks, so nothing arrives for a closed connection.
            emscripten_websocket_close(socket, 1000, "");
            emscripten_websocket_delete(socket);
            socket = 0;
        }
    }

    static void ClearTimer(long& timer) {
        if (timer != 0) {
            emscripten_clear_timeout(timer);
            timer = 0;
        }
    }

    void Fail(std::uint8_t failure, const std::string& line) {
        engine::Log::Info(line);
        owner.SetFailed(failure);
        Stop();
    }

    void Start() {
        connectTimer = 0;
        const bool fromSetting = owner.settings.host.empty();
        std::string host = fromSetting ? ServerAddress::Host() : owner.settings.host;
        const std::uint16_t port = fromSetting ? ServerAddress::Port() : owner.settings.port;
        if (!IsPlainHost(host)) {
            Fail(STATE_CONNECT_FAILED, "Failed to connect no address for " + host);
            return;
        }
        if (!emscripten_websocket_is_supported()) {
            Fail(STATE_CONNECT_FAILED, "Failed to connect no WebSocket in this browser");
            return;
        }
        const bool ipv6 = host.find(':') != std::string::npos;
        // A page served over https may open only secure sockets (a TLS proxy in front of the web port).
        const bool secure = EM_ASM_INT({ return location.protocol == "https:" ? 1 : 0; }) != 0;
        std::string url = std::string(secure ? "wss://" : "ws://") + (ipv6 ? "[" + host + "]" : host) + ":" +
                          std::to_string(port) + "/";
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = url.c_str();
        attributes.protocols = nullptr;  // a named subprotocol would need the server to echo it
        attributes.createOnMainThread = EM_TRUE;
        EMSCRIPTEN_WEBSOCKET_T created = emscripten_websocket_new(&attributes);
        if (created <= 0) {
            Fail(STATE_CONNECT_FAILED, "Failed to connect " + url);
            return;
        }
        socket = created;
        emscripten_websocket_set_onopen_callback(socket, this, OnOpen);
        emscripten_websocket_set_onmessage_callback(socket, this, OnMessage);
        emscripten_websocket_set_onerror_callback(socket, this, OnError);
        emscripten_websocket_set_onclose_callback(socket, this, OnClose);
        connectTimer = emscripten_set_timeout(OnConnectTimeout, owner.settings.socketTimeoutMillis, this);
    }

    bool SendFrame(const Message& message) {
        std::vector<std::uint8_t> frame = Frame(message);
        if (emscripten_websocket_send_binary(socket, frame.data(),
                                             static_cast<std::uint32_t>(frame.size())) !=
            EMSCRIPTEN_RESULT_SUCCESS) {
            return false;
        }
        ClearTimer(keepAliveTimer);
        keepAliveTimer = emscripten_set_timeout(OnKeepAlive, owner.settings.keepAliveMillis, this);
        return true;
    }

    void Receive(std::span<const std::uint8_t> rest) {
        while (!rest.empty()) {
            std::size_t taken = 0;
            FrameReader::Status status = reader.Feed(rest, taken);
            rest = rest.subspan(taken);
            if (status == FrameReader::Status::BAD_LENGTH) {
                Fail(STATE_IO_FAILED, "receiver read header failed -1");
                return;
            }
            if (status == FrameReader::Status::FRAME) {
                owner.msgInQueue.emplace_back(reader.TakeFrame());
            }
        }
    }

    static void OnStartDelay(void* data) { static_cast<WebSocketLink*>(data)->Start(); }

    static void OnConnectTimeout(void* data) {
        auto* self = static_cast<WebSocketLink*>(data);
        self->connectTimer = 0;
        self->Fail(STATE_CONNECT_FAILED, "Failed to connect timed out");
    }

    static void OnKeepAlive(void* data) {
        auto* self = static_cast<WebSocketLink*>(data);
        self->keepAliveTimer = 0;
        if (!self->SendFrame(self->owner.ping)) {
            self->Fail(STATE_IO_FAILED, "sender failed keep-alive");
        }
    }

    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* data) {
        auto* self = static_cast<WebSocketLink*>(data);
        ClearTimer(self->connectTimer);
        engine::Log::Info("connected to server");
        Message serviceFrame(2);
        serviceFrame.WriteShort(self->owner.serviceId);
        if (!self->SendFrame(serviceFrame)) {
            self->Fail(STATE_CONNECT_FAILED, "Failed to connect service frame not sent");
            return EM_TRUE;
        }
        std::uint8_t expected = STATE_CONNECTING;
        self->owner.state.compare_exchange_strong(expected, STATE_CONNECTED);
        return EM_TRUE;
    }

    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* event, void* data) {
        auto* self = static_cast<WebSocketLink*>(data);
        if (event->isText) {
            self->Fail(STATE_IO_FAILED, "receiver failed text message");
            return EM_TRUE;
        }
        self->Receive({event->data, event->numBytes});
        return EM_TRUE;
    }

    static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void* data) {
        // The browser follows every error with a close event, which ends the connection.
        (void)data;
        return EM_TRUE;
    }

    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* event, void* data) {
        auto* self = static_cast<WebSocketLink*>(data);
        if (self->owner.GetState() == STATE_CONNECTING) {
            self->Fail(STATE_CONNECT_FAILED,
                       "Failed to connect closed with code " + std::to_string(event->code));
        } else {
            // As on TCP: inside a body that is a cut frame, anywhere else a missing header.
            self->Fail(STATE_IO_FAILED, self->reader.HeaderRead() ? "receiver read body failed 0"
                                                                  : "receiver read header failed -1");
        }
        return EM_TRUE;
    }
};

Connection::Connection(std::int16_t sid) : Connection(sid, Settings{}) {}

Connection::Connection(std::int16_t sid, Settings settingsIn)
    : serviceId(sid), settings(std::move(settingsIn)), ping(2) {
    ping.WriteShort(0);
}

Connection::~Connection() {
    Close();
}

void Connection::SetFailed(std::uint8_t failure) {
    std::uint8_t current = state.load();
    if (current == STATE_CONNECTING || current == STATE_CONNECTED) {
        state.store(failure);
    }
}

void Connection::Open(int delay) {
    if (GetState() != STATE_CLOSED) {
        return;
    }
    msgInQueue.clear();
    if (settings.host.empty() && ServerAddress::Offline()) {
        // Fails in this call, so the next frame sees the same failure on every run.
        engine::Log::Info("Failed to connect offline");
        SetState(STATE_CONNECT_FAILED);
        return;
    }
    running = true;
    SetState(STATE_CONNECTING);
    engine::Log::Info("connecting...");
    link = std::make_unique<WebSocketLink>(*this);
    if (delay >= 1) {
        link->connectTimer = emscripten_set_timeout(WebSocketLink::OnStartDelay, delay, link.get());
    } else {
        link->Start();
    }
}

void Connection::SendMessage(Message message) {
    if (GetState() != STATE_CONNECTED || !link) {
        return;
    }
    if (!link->SendFrame(message)) {
        link->Fail(STATE_IO_FAILED, "sender failed");
    }
}

std::optional<Message> Connection::GetMessage() {
    if (msgInQueue.empty()) {
        return std::nullopt;
    }
    Message oldest = std::move(msgInQueue.front());
    msgInQueue.pop_front();
    return oldest;
}

void Connection::Close() {
    if (GetState() == STATE_CLOSED) {
        return;
    }
    running = false;
    link.reset();
    msgInQueue.clear();
    SetState(STATE_CLOSED);
    engine::Log::Info("connection closed");
}
