#pragma once
// Byte-order helpers for the little-endian data files: every integer of a vertex-group file passes
// through LittleToNative, so the files read the same on a big-endian machine.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

class Endian {
public:
    /// The bytes of an unsigned value in reverse order.
    template <class U>
    static constexpr U Reverse(U v) {
        U out = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i) {
            out = static_cast<U>((out << 8) | (v & 0xFFu));
            v = static_cast<U>(v >> 8);
        }
        return out;
    }
    static std::int16_t Swap(std::int16_t v) {
        return static_cast<std::int16_t>(Reverse(static_cast<std::uint16_t>(v)));
    }
    static std::int32_t Swap(std::int32_t v) {
        return static_cast<std::int32_t>(Reverse(static_cast<std::uint32_t>(v)));
    }
    static std::int64_t Swap(std::int64_t v) {
        return static_cast<std::int64_t>(Reverse(static_cast<std::uint64_t>(v)));
    }
    /// The float's four IEEE 754 bytes reversed and read back as a float.
    static float Swap(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bits = Reverse(bits);
        float swapped;
        std::memcpy(&swapped, &bits, sizeof swapped);
        return swapped;
    }

    template <class T>
    static T BigToNative(T v) {
        return std::endian::native == std::endian::little ? Swap(v) : v;
    }
    template <class T>
    static T LittleToNative(T v) {
        return std::endian::native == std::endian::little ? v : Swap(v);
    }
    /// No float form: the files write no floats.
    static std::int16_t NativeToBig(std::int16_t v) { return BigToNative(v); }
    static std::int32_t NativeToBig(std::int32_t v) { return BigToNative(v); }
    static std::int64_t NativeToBig(std::int64_t v) { return BigToNative(v); }
};
