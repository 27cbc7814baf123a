/*
 * Turns sound files into shared 16-bit clips and hands each clip's samples to OpenAL on demand.
 * Load resolves the path, looks in the cache and otherwise decodes by file ending, while
 * FromSamples skips these steps. Constructor and destructor keep a list of live clips, through
 * which a closing device frees their buffers. A buffer id counts only together with the device
 * generation it was made under.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetDirectory.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

std::vector<AudioClip*>& Live() {
    static std::vector<AudioClip*> live;
    return live;
}

// Keyed by resolved path, so different spellings that resolve alike share one clip.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    Live();  // made first, so it outlives the cache: the cached clips leave it when the cache goes at exit
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first, as the subtraction would wrap for a text shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::shared_ptr<AudioClip> Decode(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    int channels = 0, rate = 0;
    if (EndsWith(path, ".wav")) {
        if (!WavDecoder::Decode(bytes, samples, channels, rate, error)) {
            return nullptr;
        }
    } else {
        short* data = nullptr;
        int frames =
            stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &data);
        // More than two channels are refused because Buffer knows just a mono and a stereo format.
        if (frames < 0 || !data || channels < 1 || channels > 2) {
            free(data);
            error = "not a readable OGG Vorbis file";
            return nullptr;
        }
        // The decoder counts frames per channel: 1000 stereo frames are 2000 samples.
        samples.assign(data, data + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
        free(data);
    }
    return std::make_shared<AudioClip>(std::move(samples), channels, rate);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string full = AssetDirectory::Resolve(path);
    if (auto found = Cache().find(full); found != Cache().end()) {
        return found->second;
    }
    std::string error;
    std::shared_ptr<AudioClip> clip = Decode(full, error);
    // A failure is not cached, so the next Load of this path tries the file again.
    if (!clip) {
        Log::Error("audio clip not loaded: " + full + ": " + error);
        return nullptr;
    }
    Cache()[full] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
    return std::make_shared<AudioClip>(std::move(samples), channels, sampleRate);
}

void AudioClip::ClearCache() {
    Cache().clear();
}

void AudioClip::ReleaseAllBuffers() {
    for (AudioClip* clip : Live()) {
        if (clip->buffer) {
            alDeleteBuffers(1, &clip->buffer);
            // Zero makes a later Buffer call upload the samples again on the next device.
            clip->buffer = 0;
        }
    }
}

// Raising channels and rate to at least 1 keeps Length from dividing by zero.
AudioClip::AudioClip(std::vector<std::int16_t> samplesIn, int channelsIn, int sampleRateIn)
    : samples(std::move(samplesIn)),
      channels(channelsIn < 1 ? 1 : channelsIn),
      sampleRate(sampleRateIn < 1 ? 1 : sampleRateIn) {
    Live().push_back(this);
}

AudioClip::~AudioClip() {
    std::erase(Live(), this);
    // After a reopen the same id may name another clip's buffer, so an id of an older generation
    // is left alone.
    if (buffer && AudioDevice::IsAvailable() && bufferGeneration == AudioDevice::Generation()) {
        alDeleteBuffers(1, &buffer);
    }
}

float AudioClip::Length() const {
    // Whole frames over rate: 88200 stereo samples at 44100 Hz are 44100 frames, 1 s.
    return static_cast<float>(samples.size() / static_cast<std::size_t>(channels)) /
           static_cast<float>(sampleRate);
}

unsigned AudioClip::Buffer() {
    if (!AudioDevice::IsAvailable()) {
        return 0;
    }
    if (buffer && bufferGeneration == AudioDevice::Generation()) {
        return buffer;
    }
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), sampleRate);
    bufferGeneration = AudioDevice::Generation();
    return buffer;
}

}  // namespace engine
