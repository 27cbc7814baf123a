#pragma once
// The server side of the WebSocket opening handshake (RFC 6455): collects a connection's HTTP
// upgrade request as its bytes arrive, at most MAX_REQUEST_BYTES, checks it, and gives the answer
// to send: 101 with the Sec-WebSocket-Accept of the client's key, or 400 for anything else (the
// session then closes). Driven by a Session on the web port. No subprotocol or extension is
// agreed: the connection carries the game's frames in plain binary messages.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class WebSocketHandshake {
public:
    /// The longest request header taken (bytes, request line and blank line included).
    static constexpr std::size_t MAX_REQUEST_BYTES = 8192;

    enum class Status {
        NEED_MORE,  ///< every byte given was taken; the header has not ended
        ACCEPTED,   ///< a valid upgrade request: send Reply(), then WebSocket frames follow
        REFUSED,    ///< not one: send Reply() and close (Error() says why)
    };

    /// Takes bytes from the front of data up to the end of the request header; taken says how
    /// many (the bytes after the header are the client's first frames).
    Status Feed(std::span<const std::uint8_t> data, std::size_t& taken);
    /// The answer to send, once ACCEPTED or REFUSED.
    const std::string& Reply() const { return reply; }
    const std::string& Error() const { return error; }

    /// Sec-WebSocket-Accept for a key: base64 of the SHA-1 of the key and the protocol's GUID.
    static std::string AcceptKey(std::string_view key);
    /// True when key is the base64 form of 16 bytes (24 characters, two of them padding).
    static bool ValidKey(std::string_view key);

private:
    Status Check();
    Status Refuse(std::string why);

    std::string request;
    std::string reply;
    std::string error;
};
