/*
 * Binds the scene fields of an audio source to its members, with a check on the mixer group.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clipPath)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Custom("group",
                [](AudioSource& source, const nlohmann::json& value, FieldContext& context) {
                    FieldReader<std::string>::Read(value, source.group, context);
                    // The mixer treats an unknown group as "sfx", so a misspelt name is reported
                    // here instead of playing at that group's volume unnoticed.
                    if (source.group != "music" && source.group != "sfx") {
                        context.Fail("expected \"music\" or \"sfx\"");
                    }
                })
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
