#pragma once
// Numbers as bytes in either byte order: the one place where the save files (little-endian) and the
// highscore protocol (big-endian) turn numbers into bytes and back. Callers check bounds first.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

enum class ByteOrder { LittleEndian, BigEndian };

/// Writes the low byteCount (1..8) bytes of value to out in the given order.
inline void StoreUnsigned(std::uint8_t* out, std::uint64_t value, int byteCount, ByteOrder order) {
    for (int i = 0; i < byteCount; ++i) {
        const int shift = 8 * (order == ByteOrder::LittleEndian ? i : byteCount - 1 - i);
        out[i] = static_cast<std::uint8_t>(value >> shift);
    }
}

/// Reads byteCount (1..8) bytes in the given order.
inline std::uint64_t LoadUnsigned(const std::uint8_t* bytes, int byteCount, ByteOrder order) {
    std::uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        const int shift = 8 * (order == ByteOrder::LittleEndian ? i : byteCount - 1 - i);
        value |= static_cast<std::uint64_t>(bytes[i]) << shift;
    }
    return value;
}

/// The object representation of from as a To of the same size (std::bit_cast, which the web build's
/// C++ library lacks).
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

/// The bits of an integer or floating-point value, widened, for StoreUnsigned.
template <class T>
std::uint64_t BitsOf(T value) {
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8);
    if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        return BitCast<Bits>(value);
    } else {
        return static_cast<std::make_unsigned_t<T>>(value);
    }
}

/// The value of type T whose sizeof(T) bytes LoadUnsigned returned.
template <class T>
T FromBits(std::uint64_t bits) {
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8);
    if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        return BitCast<T>(static_cast<Bits>(bits));
    } else {
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
}

}  // namespace engine
