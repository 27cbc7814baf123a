/*
 * Decodes numbers and strings from a byte span through one gate: Take hands out the next bytes and
 * moves the position only if enough remain. The first failure is kept in error, which doubles as
 * the failed state that Take tests before each read.
 */
#include "persistence/ValueReader.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/Utf16.h"

bool ValueReader::Fail(const std::string& why) {
    // A later failure must not replace the first message, which names the byte where decoding
    // really stopped.
    if (error.empty()) {
        error = why + " at byte " + std::to_string(position);
    }
    return false;
}

bool ValueReader::Take(std::size_t count, const std::uint8_t*& bytes) {
    if (Failed()) {
        return false;
    }
    // position never exceeds the size, so the subtraction cannot wrap, while position + count
    // could for a huge count.
    if (count > data.size() - position) {
        return Fail("Unexpected end of data");
    }
    bytes = data.data() + position;
    position += count;
    return true;
}

template <class T>
bool ValueReader::ReadNumber(T& value) {
    const std::uint8_t* bytes = nullptr;
    if (!Take(sizeof(T), bytes)) {
        return false;
    }
    value = engine::FromBits<T>(engine::LoadUnsigned(bytes, sizeof(T), engine::ByteOrder::LittleEndian));
    return true;
}

bool ValueReader::ReadBool(bool& value) {
    std::uint8_t raw = 0;
    if (!ReadNumber(raw)) {
        return false;
    }
    value = raw != 0;
    return true;
}

bool ValueReader::ReadByte(std::uint8_t& value) {
    return ReadNumber(value);
}

bool ValueReader::ReadInt16(std::int16_t& value) {
    return ReadNumber(value);
}

bool ValueReader::ReadInt32(std::int32_t& value) {
    return ReadNumber(value);
}

bool ValueReader::ReadInt64(std::int64_t& value) {
    return ReadNumber(value);
}

bool ValueReader::ReadFloat(float& value) {
    return ReadNumber(value);
}

bool ValueReader::ReadString(std::string& utf8) {
    // 7-bit groups, least significant first; five bytes cover 32 bits.
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) {
            return Fail("Malformed string length");
        }
        std::uint8_t part = 0;
        if (!ReadByte(part)) {
            return false;
        }
        // The fifth byte has room for bits 28 to 31 only; higher bits, or a request for a sixth
        // byte, would overflow the length.
        if (shift == 28 && (part & 0xF0) != 0) {
            return Fail("Malformed string length");
        }
        // The bytes AC 02 give 0x2C + (2 << 7) = 300, a string of 150 UTF-16 units.
        length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
        if ((part & 0x80) == 0) {
            break;
        }
    }
    if (length % 2 != 0) {
        return Fail("Malformed string length");
    }
    const std::uint8_t* bytes = nullptr;
    // Taking the bytes before the buffer is allocated makes a false, huge length fail without
    // reserving memory for it.
    if (!Take(length, bytes)) {
        return false;
    }
    std::u16string units(length / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] =
            static_cast<char16_t>(engine::LoadUnsigned(bytes + 2 * i, 2, engine::ByteOrder::LittleEndian));
    }
    utf8 = engine::Utf16::ToUtf8(units);
    return true;
}

bool ValueReader::ReadVector(float& x, float& y, float& z) {
    // Stops at the first failure, so x may already be overwritten when y or z cannot be read.
    return ReadFloat(x) && ReadFloat(y) && ReadFloat(z);
}
