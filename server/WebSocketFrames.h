#pragma once
// The WebSocket framing of a korvane-server connection on its web port (RFC 6455, server side):
// reads the client's frames as their bytes arrive and writes the server's. Driven by a Session,
// which carries the game's frames inside binary messages. Client frames must be masked; a binary
// message, whole or in fragments, is handed out in unmasked chunks as it comes, its size checked
// against the bound from the frame headers before any byte is taken, so an announced length costs
// nothing. Pings and closes are reported for the session to answer; text messages, extensions,
// unknown opcodes and malformed headers fail with the close code to send. Holds no bytes of its
// own beyond one control frame's payload (at most 125).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class WebSocketFrames {
public:
    static constexpr std::uint16_t CLOSE_NORMAL = 1000;
    static constexpr std::uint16_t CLOSE_GOING_AWAY = 1001;
    static constexpr std::uint16_t CLOSE_PROTOCOL_ERROR = 1002;
    static constexpr std::uint16_t CLOSE_UNSUPPORTED_DATA = 1003;
    static constexpr std::uint16_t CLOSE_POLICY_VIOLATION = 1008;
    static constexpr std::uint16_t CLOSE_TOO_BIG = 1009;

    enum class Event {
        NEED_MORE,  ///< every byte given was taken; nothing to report yet
        DATA,       ///< bytes of a binary message (data), perhaps its last (messageEnd)
        PING,       ///< a ping (data: its payload), to be answered with a pong
        CLOSE,      ///< the client's close (code: the code to answer with)
        FAILED,     ///< a frame the server does not take (code: the close code, error: why)
    };

    struct Result {
        Event event = Event::NEED_MORE;
        std::span<const std::uint8_t> data;
        bool messageEnd = false;
        std::uint16_t code = 0;
        std::string error;
    };

    /// maxMessageBytes: the longest binary message accepted, over all its fragments.
    explicit WebSocketFrames(std::uint64_t maxMessageBytes) : maxMessage(maxMessageBytes) {}

    void SetMaxMessage(std::uint64_t bytes) { maxMessage = bytes; }
    /// Takes bytes from the front of data, unmasking message bytes in place (the chunk handed out
    /// lies inside data); stops at the first event. taken says how many bytes were used.
    Result Feed(std::span<std::uint8_t> data, std::size_t& taken);
    /// Bytes of the current (or just ended) binary message so far.
    std::uint64_t MessageBytes() const { return messageBytes; }

    /// A server frame: final, unmasked, with the payload given.
    static std::vector<std::uint8_t> Binary(std::span<const std::uint8_t> payload);
    static std::vector<std::uint8_t> Pong(std::span<const std::uint8_t> payload);
    static std::vector<std::uint8_t> Close(std::uint16_t code);

private:
    static constexpr std::uint8_t OPCODE_CONTINUATION = 0;
    static constexpr std::uint8_t OPCODE_TEXT = 1;
    static constexpr std::uint8_t OPCODE_BINARY = 2;
    static constexpr std::uint8_t OPCODE_CLOSE = 8;
    static constexpr std::uint8_t OPCODE_PING = 9;
    static constexpr std::uint8_t OPCODE_PONG = 10;

    static std::vector<std::uint8_t> Frame(std::uint8_t opcode, std::span<const std::uint8_t> payload);
    Result Fail(std::uint16_t code, std::string why);
    /// Checks the first two header bytes; sets headerNeeded. False with result on a refusal.
    bool CheckStart(Result& result);
    /// Reads the length and mask of a complete header. False with result on a refusal.
    bool CheckHeader(Result& result);
    /// A control frame that has all its payload.
    Result ControlFrame();

    std::uint64_t maxMessage;
    std::array<std::uint8_t, 14> header{};
    int headerBytes = 0;
    int headerNeeded = 2;
    bool inFrame = false;  ///< the header is read; payload bytes follow
    std::uint8_t opcode = 0;
    bool finalFragment = false;
    std::uint64_t length = 0;  ///< payload bytes of the current frame
    std::uint64_t done = 0;    ///< payload bytes of the current frame taken so far
    std::array<std::uint8_t, 4> mask{};
    bool inMessage = false;  ///< a binary message has begun and its final fragment has not come
    std::uint64_t messageBytes = 0;
    std::array<std::uint8_t, 125> control{};
    bool failed = false;
};
