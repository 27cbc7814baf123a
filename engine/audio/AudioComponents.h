#pragma once
// Registers "AudioSource" with its scene fields ("clip" path under assets/, "loop", "volume", "pitch",
// "group" "music" or "sfx", "playOnAwake"). The app calls it at start-up; tests on their own registry.

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
