#pragma once
// Splits a byte stream into the protocol's frames (a 4-byte big-endian length, top bit clear, then
// that many payload bytes) for both ends of the link: the game's receiver thread and the server's
// sessions. Bytes are taken as they arrive and a frame's payload grows only with the bytes that
// have really come, so an announced length costs nothing until its body is sent. A length over
// the bound (or with the top bit set) is a bad frame.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class FrameReader {
public:
    enum class Status {
        NEED_MORE,   ///< every byte given was taken; no frame is complete yet
        FRAME,       ///< a frame is complete (TakeFrame); bytes after it were left untaken
        BAD_LENGTH,  ///< the header announced a length over the bound or with the top bit set
    };

    /// maxLength: the longest payload (bytes) accepted.
    explicit FrameReader(std::uint32_t maxLengthIn) : maxLength(maxLengthIn) {}

    void SetMaxLength(std::uint32_t bytes) { maxLength = bytes; }
    /// Takes bytes from the front of data, at most up to the end of the current frame; taken says
    /// how many. After FRAME or BAD_LENGTH the rest of data is left for the caller.
    Status Feed(std::span<const std::uint8_t> data, std::size_t& taken);
    /// The completed frame's payload; the reader then waits for the next header.
    std::vector<std::uint8_t> TakeFrame();
    /// True once all four header bytes of the current frame have arrived.
    bool HeaderRead() const { return headerBytes == 4; }
    /// True when some byte of a frame has arrived and the frame is not complete.
    bool InFrame() const { return headerBytes > 0 && !complete; }
    /// The length the current header announced (valid once HeaderRead()).
    std::uint32_t AnnouncedLength() const { return length; }
    /// Bytes held for the current frame's payload.
    std::size_t Buffered() const { return payload.size(); }

private:
    std::uint32_t maxLength;
    std::uint8_t header[4] = {};
    int headerBytes = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> payload;
    bool complete = false;
};
