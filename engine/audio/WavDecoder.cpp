/*
 * Walks the chunks of a RIFF file and converts its first data chunk to 16-bit samples. The format
 * chunk supplies format, channels, rate and bits, which the data chunk then needs, so a data chunk
 * that comes first fails as an unsupported format. Other chunks are skipped.
 */
#include "engine/audio/WavDecoder.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

std::uint32_t U32(const unsigned char* p) {
    // The top byte is widened before the shift, as a byte of 128 or more shifted by 24 would
    // overflow int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int16_t Sample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float value;
        std::memcpy(&value, p, 4);
        // Clamped so the product fits 16 bits; 0.5 becomes 16384.
        value = std::fmax(-1.0f, std::fmin(1.0f, value));
        return static_cast<std::int16_t>(std::lround(value * 32767.0f));
    }
    switch (bits) {
        case 8:
            // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            return static_cast<std::int16_t>((p[0] - 128) << 8);
        case 16:
            return static_cast<std::int16_t>(U16(p));
        case 24:
            // Wider samples keep their top two bytes; the lower ones are cut off, not rounded.
            return static_cast<std::int16_t>(U16(p + 1));
        default:
            return static_cast<std::int16_t>(U16(p + 2));
    }
}

}  // namespace

bool WavDecoder::Decode(const std::vector<unsigned char>& bytes, std::vector<std::int16_t>& samples,
                        int& channels, int& sampleRate, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        error = "not a RIFF WAVE file";
        return false;
    }
    int format = 0, bits = 0;
    channels = 0;
    sampleRate = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        std::size_t size = U32(chunk + 4);
        std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            size = bytes.size() - body;  // a truncated last chunk: keep what is there
        }
        // 16 bytes cover the reads up to chunk + 23, and 26 the sub-format at chunk + 32.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            sampleRate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && size >= 26) {
                format = U16(chunk + 32);  // extensible: the sub-format's first two bytes
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            bool isFloat = format == 3 && bits == 32;
            if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
                error = "unsupported WAV sample format";
                return false;
            }
            if (channels < 1 || channels > 2 || sampleRate <= 0) {
                error = "unsupported WAV channel count or rate";
                return false;
            }
            std::size_t step = static_cast<std::size_t>(bits / 8);
            // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are
            // kept.
            std::size_t count =
                size / step / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
            samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                samples[i] = Sample(bytes.data() + body + i * step, bits, isFloat);
            }
            return true;
        }
        // Odd chunks carry a pad byte: a 5-byte chunk at 12 is followed by one at 26.
        at = body + size + (size & 1);
    }
    error = "WAV file has no data";
    return false;
}

}  // namespace engine
