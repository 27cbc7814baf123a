/*
 * A byte buffer with one cursor, position, which both writing and reading advance. Writers store
 * numbers in big-endian order and enlarge the buffer as needed; readers pass their byte count
 * through Take before they touch the buffer. Once an error is recorded, Take refuses every later
 * read, so a broken message stays broken and the first cause is kept. Payload returns what lies
 * before the cursor, which for a message being built is exactly what has been written.
 */
#include "net/Message.h"

#include <algorithm>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Utf16.h"

// The size only presets zeroed capacity and does not count as content; a negative size is treated
// as 0.
Message::Message(int size) : buffer(static_cast<std::size_t>(std::max(size, 0)), 0) {}

Message::Message(std::vector<std::uint8_t> payload) : buffer(std::move(payload)) {}

void Message::EnsureCapacity(int bytes) {
    // Summed in 64 bits, since position plus a large byte count could overflow an int.
    std::int64_t need = static_cast<std::int64_t>(position) + bytes;
    // For blocks of 100 bytes, a need of 101 gives 200, and a need of exactly 100 also gives 200.
    if (need > static_cast<std::int64_t>(buffer.size())) {
        // Always a whole number of blocks and strictly more than needed; the old bytes are kept.
        buffer.resize(static_cast<std::size_t>(need / BUFFER_SIZE * BUFFER_SIZE + BUFFER_SIZE), 0);
    }
}

void Message::WriteBigEndian(std::uint64_t value, int byteCount) {
    // Has to come before buffer.data() is read, because growing may move the storage.
    EnsureCapacity(byteCount);
    engine::StoreUnsigned(buffer.data() + position, value, byteCount, engine::ByteOrder::BigEndian);
    position += byteCount;
}

void Message::WriteBool(bool value) {
    WriteByte(value ? 1 : 0);
}

void Message::WriteByte(std::uint8_t value) {
    WriteBigEndian(value, 1);
}

void Message::WriteSByte(std::int8_t value) {
    WriteByte(static_cast<std::uint8_t>(value));
}

void Message::WriteBytes(std::span<const std::uint8_t> source) {
    WriteBytes(source, 0, static_cast<int>(source.size()));
}

void Message::WriteBytes(std::span<const std::uint8_t> source, int sourcePosition, int length) {
    // Returning first means an empty source never reaches memcpy, where its pointer could be null.
    if (length == 0) {
        return;
    }
    // A range outside the source is a caller's fault: the message says so instead of going out short.
    if (sourcePosition < 0 || length < 0 ||
        static_cast<std::size_t>(sourcePosition) + static_cast<std::size_t>(length) > source.size()) {
        // Keeps an earlier error, as that one names the first cause.
        if (!Failed()) {
            error = "byte range " + std::to_string(sourcePosition) + "+" + std::to_string(length) +
                    " outside a source of " + std::to_string(source.size());
        }
        return;
    }
    EnsureCapacity(length);
    std::memcpy(buffer.data() + position, source.data() + sourcePosition, static_cast<std::size_t>(length));
    position += length;
}

void Message::WriteShort(std::int16_t value) {
    // The cast to the unsigned type of the same width stops sign extension: -2 becomes 0xFFFE and
    // not a 64-bit value full of ones. WriteInt does the same for four bytes.
    WriteBigEndian(static_cast<std::uint16_t>(value), 2);
}

void Message::WriteInt(std::int32_t value) {
    WriteBigEndian(static_cast<std::uint32_t>(value), 4);
}

void Message::WriteLong(std::int64_t value) {
    WriteBigEndian(static_cast<std::uint64_t>(value), 8);
}

void Message::WriteFloat(float value) {
    WriteBigEndian(engine::BitsOf(value), 4);
}

void Message::WriteDouble(double value) {
    WriteBigEndian(engine::BitsOf(value), 8);
}

void Message::WriteUTF16(std::string_view utf8) {
    std::u16string units = engine::Utf16::FromUtf8(utf8);
    // The prefix counts bytes, not characters or units: "ab" is sent as length 4 followed by four
    // bytes.
    int byteCount = static_cast<int>(units.size() * 2);
    EnsureCapacity(byteCount + 4);
    WriteInt(byteCount);
    for (char16_t unit : units) {
        WriteBigEndian(unit, 2);
    }
}

void Message::WriteUTF8(std::string_view utf8) {
    int byteCount = static_cast<int>(utf8.size());
    // Room for prefix and text is made in one step, so the writes below do not resize again. "abc"
    // takes 7 bytes: 00 00 00 03 and then 61 62 63.
    EnsureCapacity(byteCount + 4);
    WriteInt(byteCount);
    WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
}

// Only checks that count bytes can be read and records why not; the caller moves position itself.
// Reading right up to the end is allowed: at position 4 of 8 bytes, 4 pass and 5 fail.
bool Message::Take(std::int64_t count) {
    if (Failed()) {
        return false;
    }
    if (count < 0) {
        error = "negative length " + std::to_string(count);
        return false;
    }
    if (position < 0 ||
        static_cast<std::int64_t>(position) + count > static_cast<std::int64_t>(buffer.size())) {
        error = "read of " + std::to_string(count) + " bytes at " + std::to_string(position) +
                " past the end " + std::to_string(buffer.size());
        return false;
    }
    return true;
}

bool Message::ReadBigEndian(int byteCount, std::uint64_t& value) {
    // On failure both value and position stay as they were; the typed readers built on this
    // likewise leave their output alone.
    if (!Take(byteCount)) {
        return false;
    }
    value = engine::LoadUnsigned(buffer.data() + position, byteCount, engine::ByteOrder::BigEndian);
    position += byteCount;
    return true;
}

bool Message::ReadBool(bool& value) {
    std::uint8_t byte = 0;
    if (!ReadByte(byte)) {
        return false;
    }
    // Only 1 counts as true; any other byte, such as 2, reads as false without an error.
    value = byte == 1;
    return true;
}

bool Message::ReadByte(std::uint8_t& value) {
    std::uint64_t raw = 0;
    if (!ReadBigEndian(1, raw)) {
        return false;
    }
    value = static_cast<std::uint8_t>(raw);
    return true;
}

bool Message::ReadSByte(std::int8_t& value) {
    std::uint8_t raw = 0;
    if (!ReadByte(raw)) {
        return false;
    }
    value = static_cast<std::int8_t>(raw);
    return true;
}

bool Message::ReadBytes(std::span<std::uint8_t> destination) {
    return ReadBytes(destination, 0, static_cast<int>(destination.size()));
}

bool Message::ReadBytes(std::span<std::uint8_t> destination, int destinationPosition, int length) {
    // Recording the error is enough to stop the read, since Take below then returns false before
    // anything is copied.
    if (!Failed() && (destinationPosition < 0 || length < 0 ||
                      static_cast<std::size_t>(destinationPosition) + static_cast<std::size_t>(length) >
                          destination.size())) {
        error = "destination range out of bounds";
    }
    if (!Take(length)) {
        return false;
    }
    std::memcpy(destination.data() + destinationPosition, buffer.data() + position,
                static_cast<std::size_t>(length));
    position += length;
    return true;
}

bool Message::ReadShort(std::int16_t& value) {
    std::uint64_t raw = 0;
    if (!ReadBigEndian(2, raw)) {
        return false;
    }
    // Narrowing through the unsigned type restores the sign: 0xFFFE is 65534 and becomes -2.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
    return true;
}

bool Message::ReadInt(std::int32_t& value) {
    std::uint64_t raw = 0;
    if (!ReadBigEndian(4, raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    return true;
}

bool Message::ReadLong(std::int64_t& value) {
    std::uint64_t raw = 0;
    if (!ReadBigEndian(8, raw)) {
        return false;
    }
    value = static_cast<std::int64_t>(raw);
    return true;
}

bool Message::ReadFloat(float& value) {
    std::uint64_t raw = 0;
    if (!ReadBigEndian(4, raw)) {
        return false;
    }
    value = engine::FromBits<float>(raw);
    return true;
}

bool Message::ReadDouble(double& value) {
    std::uint64_t raw = 0;
    if (!ReadBigEndian(8, raw)) {
        return false;
    }
    value = engine::FromBits<double>(raw);
    return true;
}

// Reads a byte count and makes sure that many bytes follow. Callers can then reserve memory and
// use the bytes without another check, as a negative or oversized count has already been refused.
bool Message::ReadLengthPrefix(std::int32_t& length) {
    std::int32_t count = 0;
    int start = position;
    if (!ReadInt(count)) {
        return false;
    }
    if (!Take(count)) {
        // Goes back to before the prefix, so a failed string read consumes nothing.
        position = start;
        return false;
    }
    length = count;
    return true;
}

bool Message::ReadUTF16(std::string& utf8) {
    std::int32_t length = 0;
    if (!ReadLengthPrefix(length)) {
        return false;
    }
    std::u16string units;
    units.reserve(static_cast<std::size_t>(length / 2 + 1));
    // The bound leaves out an odd last byte: length 5 gives units at offsets 0 and 2, and the
    // fifth byte is replaced by U+FFFD below.
    for (int i = 0; i + 1 < length; i += 2) {
        units.push_back(static_cast<char16_t>(
            engine::LoadUnsigned(buffer.data() + position + i, 2, engine::ByteOrder::BigEndian)));
    }
    if (length % 2 != 0) {
        units.push_back(u'\uFFFD');
    }
    position += length;
    utf8 = engine::Utf16::ToUtf8(units);
    return true;
}

bool Message::ReadUTF8(std::string& utf8) {
    std::int32_t length = 0;
    if (!ReadLengthPrefix(length)) {
        return false;
    }
    // A view into the buffer, valid only until the buffer is resized, so the text is copied out
    // before returning.
    std::string_view raw(reinterpret_cast<const char*>(buffer.data()) + position,
                         static_cast<std::size_t>(length));
    position += length;
    // Bytes that are not valid UTF-8 do not fail the read; they are converted to UTF-16 and back
    // instead.
    utf8 = engine::Utf16::IsValidUtf8(raw) ? std::string(raw)
                                           : engine::Utf16::ToUtf8(engine::Utf16::FromUtf8(raw));
    return true;
}

void Message::SetPosition(int offset) {
    // The end itself is a legal position: writing there appends, while reading there fails in
    // Take.
    position = std::clamp(offset, 0, static_cast<int>(buffer.size()));
}

// Moving the cursor back with SetPosition shortens the result. The span points into the buffer, so
// a later write that grows it leaves the span dangling.
std::span<const std::uint8_t> Message::Payload() const {
    return std::span(buffer).first(
        static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(buffer.size()))));
}
