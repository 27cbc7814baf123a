#pragma once
// Plays one clip, non-spatially, in the "music" or "sfx" mixer group. The game calls Play, Stop, Pause...;
// the frame runner advances every source once per frame by the frame time (UpdateAll), so delays,
// pauses and the end of a clip follow the engine's frame clock, with or without a sound device.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    // Configuration (scene fields "clip", "loop", "volume", "pitch", "group", "playOnAwake").
    std::string clipPath;       ///< clip file relative to assets/, e.g. "audio/menuMusicSpeaker.ogg"
    bool loop = false;          ///< starts again at the end
    float volume = 1;           ///< gain 0..1 before the group's volume
    float pitch = 1;            ///< playback speed factor (1 = normal)
    std::string group = "sfx";  ///< mixer group: "music" or "sfx"
    bool playOnAwake = false;   ///< starts playing when the scene starts

    AudioSource();
    ~AudioSource() override;

    /// Takes the name its plays are counted under (PlayCounts).
    void Awake() override;
    /// Loads the clip (with a sound device); plays it when playOnAwake.
    void Start() override;

    /// The clip to play (loaded from clipPath on first use when not set).
    void SetClip(std::shared_ptr<AudioClip> newClip);
    /// The clip, loading clipPath on first call; none when it cannot be loaded.
    const std::shared_ptr<AudioClip>& Clip();
    /// Plays from the start (a running play restarts).
    void Play();
    /// Plays from the start after delay seconds of frame time.
    void PlayDelayed(float delay);
    /// Stops and rewinds.
    void Stop();
    /// Holds a play (or a pending delay) where it is.
    void Pause();
    /// Continues a paused play or delay.
    void UnPause();
    /// True while the clip sounds or waits out its delay; false when stopped or paused.
    bool IsPlaying() const { return state == State::Playing || state == State::Delayed; }
    /// True while paused.
    bool IsPaused() const { return state == State::Paused; }
    /// True while a PlayDelayed waits.
    bool IsDelayed() const { return state == State::Delayed; }
    /// Playback position in seconds of the clip.
    float Time() const { return time; }
    /// Length of the clip in seconds (0 without a clip).
    float ClipLength();

    /// Advances this source by frameTime seconds.
    void Update(float frameTime);
    /// Advances every live source (the frame runner, once per frame).
    static void UpdateAll(float frameTime);
    /// Stops every live source.
    static void StopAll();
    /// Drops every OpenAL source (the device is closing).
    static void ReleaseAllVoices();

    /// Plays started since the process began (or the last ResetPlayCounts), by speaker name: the
    /// source's object name ("bounceSpeaker"), or the stem of its clip file when that does not begin
    /// with the object name (the HUD's "engineSpeaker" playing hudEngineSpeaker.ogg counts as
    /// "hudEngineSpeaker"), or the clip stem for a source outside a scene. A play counts when the
    /// clip starts sounding: at Play, or when a PlayDelayed's delay has run out.
    static const std::map<std::string, int>& PlayCounts();
    static void ResetPlayCounts();

private:
    enum class State { Stopped, Delayed, Playing, Paused };

    void StartVoice();
    void CountPlay();
    void ApplyVoiceSettings();
    unsigned Voice();

    std::shared_ptr<AudioClip> clip;
    bool clipLoaded = false;
    std::string speakerName;  ///< set by Awake
    State state = State::Stopped;
    State pausedFrom = State::Stopped;
    float time = 0;
    float delayLeft = 0;
    unsigned voice = 0;
    int voiceGeneration = 0;
};

}  // namespace engine
