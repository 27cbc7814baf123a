#pragma once
// Reads RIFF WAVE files (PCM 8/16/24/32-bit integer or 32-bit float, mono or stereo) into 16-bit samples.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WavDecoder {
public:
    /// Decodes bytes of a WAV file; false with a reason in error when the data is not a supported WAV.
    static bool Decode(const std::vector<unsigned char>& bytes, std::vector<std::int16_t>& samples,
                       int& channels, int& sampleRate, std::string& error);
};

}  // namespace engine
