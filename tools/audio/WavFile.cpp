/*
 * Builds and parses WAV files byte by byte in little-endian order, whatever the byte order of the
 * host. The writer assembles the header and interleaved samples in memory and writes them in one
 * go. The reader loads the whole file, walks its chunks, remembers the format fields and decodes
 * the first data chunk it meets, so the format chunk has to come first.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace audio {

namespace {
void Put32(std::vector<char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::vector<char>& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
std::uint32_t Get32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Clamps before converting, since a louder sample would not fit 16 bits; 1.0 becomes 32767 and
// -1.0 becomes -32767.
std::int16_t ToPcm(float x) {
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

// The left channel sets the frame count, so a non-empty right channel must be at least as long.
bool WriteWav(const std::string& path, const Stereo& clip) {
    const bool stereo = !clip.right.empty();
    const std::uint16_t channels = stereo ? 2 : 1;
    const std::uint32_t frames = static_cast<std::uint32_t>(clip.left.size());
    const std::uint32_t dataBytes = frames * channels * 2;
    std::vector<char> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the data.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has a 16-byte body: tag 1 for PCM, channels, sample rate, bytes per second,
    // bytes per frame and bits per sample.
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, RATE);
    Put32(b, RATE * channels * 2);
    Put16(b, channels * 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        Put16(b, static_cast<std::uint16_t>(ToPcm(clip.left[i])));
        if (stereo)
            Put16(b, static_cast<std::uint16_t>(ToPcm(clip.right[i])));
    }
    std::ofstream f(path, std::ios::binary);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    // A failed open leaves the stream in a failed state, so it is reported here as well.
    return static_cast<bool>(f);
}

bool ReadWavMono(const std::string& path, Signal& out, int& rate) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty buffer and is rejected by the size check.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = Get32(&b[at + 4]);
        const std::size_t body = at + 8;
        // A chunk that runs past the end rejects the file, except for data, whose end is cut to
        // the file size below.
        if (body + size > b.size() && std::memcmp(&b[at], "data", 4) != 0)
            return false;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            channels = Get16(&b[body + 2]);
            // The caller's rate is set here, so it may have changed even when the function later
            // returns false.
            rate = static_cast<int>(Get32(&b[body + 4]));
            bits = Get16(&b[body + 14]);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // Both fields are zero until a format chunk is read, so data that comes before it
            // fails here.
            if (bits != 16 || channels < 1)
                return false;
            // espeak-ng streaming to a file leaves the size at its maximum: read what is there.
            const std::size_t end = std::min<std::size_t>(b.size(), body + size);
            // An incomplete last frame is dropped: 10 bytes of stereo give 2 frames.
            const std::size_t frames = (end - body) / (2 * channels);
            out.assign(frames, 0.0f);
            for (std::size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<std::int16_t>(Get16(&b[body + (i * channels + c) * 2])) / 32768.0f;
                // Averaging rather than summing keeps the mono signal within -1..1.
                out[i] = sum / channels;
            }
            return true;
        }
        // Chunks are padded to an even length: after a body of 5 bytes the next header starts 6
        // bytes on.
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace audio
