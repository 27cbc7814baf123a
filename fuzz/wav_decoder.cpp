// Fuzzes the WAV decoder: any bytes either fail with a reason or give whole frames of samples for
// one or two channels at a positive sample rate.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    std::vector<std::int16_t> samples;
    int channels = 0;
    int sampleRate = 0;
    std::string error;
    if (!engine::WavDecoder::Decode(bytes, samples, channels, sampleRate, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        std::abort();
    }
    return 0;
}
