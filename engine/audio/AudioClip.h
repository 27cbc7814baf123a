#pragma once
// Decoded sound: 16-bit PCM from an OGG (stb_vorbis) or WAV file, kept in memory and cached by path.
// Audio sources play it; its OpenAL buffer is made on first use while a device is open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// The clip at an asset-relative or absolute path, decoded once and cached; none (with an error
    /// line) when the file is missing or not a readable OGG or WAV.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A clip from interleaved 16-bit samples (generated sounds, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate);
    /// Drops the cache (clips still held stay valid).
    static void ClearCache();
    /// Deletes every OpenAL buffer (the device is closing).
    static void ReleaseAllBuffers();

    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Duration in seconds.
    float Length() const;
    /// Channels (1 or 2).
    int Channels() const { return channels; }
    /// Samples per second per channel, in Hz.
    int SampleRate() const { return sampleRate; }
    /// Interleaved 16-bit samples.
    const std::vector<std::int16_t>& Samples() const { return samples; }
    /// The OpenAL buffer, made on first call; 0 without a device.
    unsigned Buffer();

private:
    std::vector<std::int16_t> samples;
    int channels;
    int sampleRate;
    unsigned buffer = 0;
    int bufferGeneration = 0;
};

}  // namespace engine
