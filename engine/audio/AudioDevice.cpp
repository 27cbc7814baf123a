/*
 * Holds the process-wide OpenAL device and context and a count of successful opens. Clips and
 * sources compare that count with the one stored beside their own ids to tell whether an id still
 * belongs to the open device.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
int generation = 0;

}  // namespace

bool AudioDevice::Open(const std::string& deviceName) {
    Close();
    device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        Log::Info("audio device not opened, sound is off: " + (deviceName.empty() ? "default" : deviceName));
        return false;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Info("audio context not created, sound is off: error " + std::to_string(alcGetError(device)));
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        device = nullptr;
        context = nullptr;
        return false;
    }
    // Becomes 1 for the first device, so the 0 in fresh clips and sources matches none.
    ++generation;
    return true;
}

bool AudioDevice::IsAvailable() {
    return context != nullptr;
}

void AudioDevice::Close() {
    if (!context) {
        return;
    }
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source, and both need the context to be current.
    AudioSource::ReleaseAllVoices();
    AudioClip::ReleaseAllBuffers();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

int AudioDevice::Generation() {
    return generation;
}

}  // namespace engine
