#pragma once
// Reads the value encoding written by ValueWriter. Every read checks the remaining bytes first:
// at the end of the data or on a malformed string length the read fails, Error() says why, and
// every later read fails too. Nothing is read outside the given bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class ValueReader {
public:
    explicit ValueReader(std::span<const std::uint8_t> dataIn) : data(dataIn) {}

    bool ReadBool(bool& value);
    bool ReadByte(std::uint8_t& value);
    bool ReadInt16(std::int16_t& value);
    bool ReadInt32(std::int32_t& value);
    bool ReadInt64(std::int64_t& value);
    bool ReadFloat(float& value);
    /// Decodes UTF-16LE to UTF-8; unpaired surrogates become U+FFFD.
    bool ReadString(std::string& utf8);
    bool ReadVector(float& x, float& y, float& z);

    /// Fails the read from outside: a value was read in full but is not one the file may hold.
    bool Refuse(const std::string& why) { return Fail(why); }

    bool Failed() const { return !error.empty(); }
    /// Why reading stopped, for the log line; empty while nothing failed.
    const std::string& Error() const { return error; }
    std::size_t Position() const { return position; }
    bool AtEnd() const { return position == data.size(); }

private:
    bool Take(std::size_t count, const std::uint8_t*& bytes);
    template <class T>
    bool ReadNumber(T& value);
    bool Fail(const std::string& why);

    std::span<const std::uint8_t> data;
    std::size_t position = 0;
    std::string error;
};
