#pragma once
// The payload of one highscore-server message: a growable byte buffer with a cursor and typed
// big-endian writers and readers. The connection carries messages without looking inside them;
// Highscores, the highscore flow, the server and korvane-scores build and read them.
//
// Readers never go outside the buffer: a read past its end (or a negative string length) returns
// false, leaves the value untouched and makes every later read fail too; Error() says why.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Message {
public:
    /// Block size (bytes) by which the buffer grows.
    static constexpr int BUFFER_SIZE = 512;

    /// No storage; the first write allocates.
    Message() = default;
    /// A zero-filled buffer of exactly size bytes (negative sizes give none), cursor 0.
    explicit Message(int size);
    /// A received payload: the buffer is exactly these bytes, cursor 0.
    explicit Message(std::vector<std::uint8_t> payload);

    void WriteBool(bool value);
    void WriteByte(std::uint8_t value);
    void WriteSByte(std::int8_t value);
    void WriteBytes(std::span<const std::uint8_t> source);
    /// A range outside source writes nothing and marks the message failed (see Failed()).
    void WriteBytes(std::span<const std::uint8_t> source, int sourcePosition, int length);
    void WriteShort(std::int16_t value);
    void WriteInt(std::int32_t value);
    void WriteLong(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    /// Byte count (2 per UTF-16 code unit) as int32, then the code units high byte first.
    void WriteUTF16(std::string_view utf8);
    /// Byte count as int32, then the UTF-8 bytes (no byte-order mark).
    void WriteUTF8(std::string_view utf8);

    /// True only for the byte 1.
    bool ReadBool(bool& value);
    bool ReadByte(std::uint8_t& value);
    bool ReadSByte(std::int8_t& value);
    bool ReadBytes(std::span<std::uint8_t> destination);
    bool ReadBytes(std::span<std::uint8_t> destination, int destinationPosition, int length);
    bool ReadShort(std::int16_t& value);
    bool ReadInt(std::int32_t& value);
    bool ReadLong(std::int64_t& value);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    /// Byte count, then UTF-16 big-endian; bad sequences (and an odd last byte) become U+FFFD.
    bool ReadUTF16(std::string& utf8);
    /// Byte count, then UTF-8; malformed sequences become U+FFFD.
    bool ReadUTF8(std::string& utf8);

    /// While building: the bytes written (the connection sends this many); while reading: the next offset.
    int Position() const { return position; }
    void SetPosition(int offset);
    /// The whole buffer; its size is the capacity, not the payload size.
    const std::vector<std::uint8_t>& Buffer() const { return buffer; }
    /// The first Position() bytes: what a built message carries.
    std::span<const std::uint8_t> Payload() const;

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }

private:
    void EnsureCapacity(int bytes);
    void WriteBigEndian(std::uint64_t value, int byteCount);
    bool ReadBigEndian(int byteCount, std::uint64_t& value);
    /// Checks that count bytes remain; on failure records why.
    bool Take(std::int64_t count);
    bool ReadLengthPrefix(std::int32_t& length);

    std::vector<std::uint8_t> buffer;
    int position = 0;
    std::string error;
};
