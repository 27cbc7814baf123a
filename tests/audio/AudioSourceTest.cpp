// Sources and the mixer on the frame clock, with OpenAL Soft's null device (ALSOFT_DRIVERS=null) and
// with no device at all.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// One second of a 440 Hz tone at 8 kHz, mono.
std::shared_ptr<AudioClip> Tone(float seconds = 1.0f) {
    // The sample count is 8000 per second, cut to a whole number: Tone(2) holds 16000.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(8000 * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The peak of 8000 is about a quarter of the 16-bit range, so the cast cannot overflow.
        // One period takes 8000 / 440, about 18 samples.
        samples[i] =
            static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 2 * M_PI * 440 / 8000));
    }
    return AudioClip::FromSamples(samples, 1, 8000);
}

// Scans ids 1 to 63 and keeps the state of the last live source it meets, so the highest id wins.
// It returns 0, which is none of OpenAL's source states, when there is no source. It needs an open
// device, hence the GetParam() guards around its callers.
ALint VoiceState() {
    // The newest OpenAL source is the one the test made last.
    ALint state = 0;
    for (ALuint id = 1; id < 64; ++id) {
        if (alIsSource(id)) {
            alGetSourcei(id, AL_SOURCE_STATE, &state);
        }
    }
    return state;
}

// The parameter says whether a device is opened. The same clock expectations run both ways, which
// shows that a source's position comes from UpdateAll and not from OpenAL.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Must come before Open, since OpenAL Soft reads the variable as it starts up. The last
        // argument, 0, keeps a driver already chosen in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        AudioMixer::Reset();
        if (GetParam()) {
            ASSERT_TRUE(AudioDevice::Open()) << "the null device opens without a sound card";
        }
    }
    void TearDown() override { AudioDevice::Close(); }
};

TEST_P(AudioSourceTest, PlayPauseStopFollowTheFrameClock) {
    AudioSource source;
    source.SetClip(Tone());
    // The rows are one continuous run, each starting from the state the previous one left. In the
    // last four, a 0.5 s delay loses 0.25 s, the pause freezes the remaining 0.25 s however long
    // it lasts, and the 0.5 s frame after unpausing spends 0.25 s on the delay and 0.25 s in the
    // clip. A source waiting out its delay already counts as playing, at position 0.
    struct Step {
        const char* action;
        float frame;  // seconds advanced after the action
        bool playing, paused;
        float time;  // clip position after the frame
    } steps[] = {
        {"play", 0.25f, true, false, 0.25f},     {"pause", 0.5f, false, true, 0.25f},
        {"unpause", 0.25f, true, false, 0.5f},   {"stop", 0.25f, false, false, 0.0f},
        {"play", 0.75f, true, false, 0.75f},     {"none", 0.5f, false, false, 0.0f},  // the clip ended
        {"delay 0.5", 0.25f, true, false, 0.0f}, {"pause", 1.0f, false, true, 0.0f},
        {"unpause", 0.5f, true, false, 0.25f},   {"none", 0.25f, true, false, 0.5f},
    };
    // "none" matches no branch, so that row just lets time pass.
    for (const Step& step : steps) {
        std::string action = step.action;
        if (action == "play")
            source.Play();
        if (action == "pause")
            source.Pause();
        if (action == "unpause")
            source.UnPause();
        if (action == "stop")
            source.Stop();
        if (action == "delay 0.5")
            source.PlayDelayed(0.5f);
        AudioSource::UpdateAll(step.frame);
        EXPECT_EQ(source.IsPlaying(), step.playing) << action;
        EXPECT_EQ(source.IsPaused(), step.paused) << action;
        EXPECT_NEAR(source.Time(), step.time, 1e-4) << action;
    }
}

TEST_P(AudioSourceTest, DelayedPlayReachesOpenAlOnlyAfterItsDelay) {
    AudioSource source;
    source.SetClip(Tone(2));
    source.PlayDelayed(0.3f);
    EXPECT_TRUE(source.IsDelayed());
    AudioSource::UpdateAll(0.2f);
    if (GetParam()) {
        // Compared with "not playing" because the voice may not exist yet or may not have been
        // started.
        EXPECT_NE(VoiceState(), AL_PLAYING) << "nothing sounds during the delay";
    }
    AudioSource::UpdateAll(0.2f);
    EXPECT_FALSE(source.IsDelayed());
    // The frame that ends the delay carries its surplus into the clip: 0.2 + 0.2 - 0.3 = 0.1 s.
    EXPECT_NEAR(source.Time(), 0.1f, 1e-4);
    if (GetParam()) {
        EXPECT_EQ(VoiceState(), AL_PLAYING);
        // The pause reaches OpenAL at once, without waiting for the next UpdateAll.
        source.Pause();
        EXPECT_EQ(VoiceState(), AL_PAUSED);
    }
}

TEST_P(AudioSourceTest, LoopWrapsAndPitchSpeedsTheClock) {
    AudioSource source;
    source.SetClip(Tone(1));
    source.loop = true;
    source.pitch = 2;
    source.Play();
    AudioSource::UpdateAll(0.75f);
    EXPECT_TRUE(source.IsPlaying());
    // 0.75 s at pitch 2 covers 1.5 s of clip, which wraps to 0.5. ClipLength below stays 1 s, as
    // pitch changes the speed and not the length.
    EXPECT_NEAR(source.Time(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(source.ClipLength(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(NullDeviceAndNone, AudioSourceTest, ::testing::Bool());

TEST(AudioMixer, ExposesTwoVolumesInDecibels) {
    AudioMixer::Reset();
    struct Case {
        const char* name;
        float decibels;
        bool known;
    } cases[] = {{"musicVolume", -8.6f, true}, {"sfxVolume", -138.16f, true}, {"masterVolume", -3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioMixer::SetFloat(c.name, c.decibels), c.known) << c.name;
        // The marker value shows that GetFloat leaves its output untouched for an unknown name.
        float value = 99;
        EXPECT_EQ(AudioMixer::GetFloat(c.name, value), c.known) << c.name;
        EXPECT_FLOAT_EQ(value, c.known ? c.decibels : 99.0f) << c.name;
    }
    // Decibels become an amplitude factor, 10^(dB / 20): -8.6 dB gives about 0.37, and -138.16 dB
    // about 1.2e-7, under the limit below.
    EXPECT_NEAR(AudioMixer::GroupGain("music"), std::pow(10.0f, -8.6f / 20), 1e-6);
    EXPECT_LT(AudioMixer::GroupGain("sfx"), 1e-6);
    AudioMixer::Reset();
}

TEST(AudioDevice, AFailedDeviceLeavesEverySoundCallSilent) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    Log::SetSink([&lines](bool, std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(AudioDevice::Open("no such sound card"));
    Log::SetSink(nullptr);
    // A failed open is reported in exactly one line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("audio device not opened"), std::string::npos);
    EXPECT_FALSE(AudioDevice::IsAvailable());
    AudioSource source;
    source.clipPath = "audio/does-not-exist.ogg";
    source.Play();  // no clip, no device: nothing happens, nothing throws
    EXPECT_FALSE(source.IsPlaying());
    // With a clip set, the clock runs even though no device is open, so game logic that waits on a
    // sound still moves on.
    source.SetClip(Tone());
    source.Play();
    AudioSource::UpdateAll(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 1e-4);
}

TEST(AudioClip, DecodesWavFilesAndRejectsBrokenOnes) {
    auto dir = std::filesystem::temp_directory_path() / ("korvane-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned to Load.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return (dir / name).string();
    };
    auto le32 = [](std::uint32_t v) {
        return std::vector<unsigned char>{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                          static_cast<unsigned char>(v >> 16),
                                          static_cast<unsigned char>(v >> 24)};
    };
    // 16-bit stereo at 1000 Hz, 500 frames: half a second.
    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F'};
    auto append = [&](const std::vector<unsigned char>& part) {
        wav.insert(wav.end(), part.begin(), part.end());
    };
    // 500 frames of two 16-bit channels take 2000 bytes, and the 36 header bytes after this field
    // are added.
    append(le32(36 + 2000));
    append({'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    append(le32(16));
    // Format 1 is PCM, followed by two channels, both as low-byte-first 16-bit values.
    append({1, 0, 2, 0});
    append(le32(1000));
    append(le32(4000));
    append({4, 0, 16, 0, 'd', 'a', 't', 'a'});
    append(le32(2000));
    wav.resize(wav.size() + 2000, 0);
    auto clip = AudioClip::Load(write("half.wav", wav));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    // Length counts frames, not samples: 2000 bytes / 4 per frame / 1000 Hz = 0.5 s. Ignoring the
    // second channel would give 1 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    // Swallows whatever the loader logs about the two broken files, so a passing run stays quiet.
    Log::SetSink([](bool, std::string_view) {});
    // One file ends inside its RIFF header, the other has the Ogg marker with junk after it. Both
    // must give null rather than throw.
    EXPECT_EQ(AudioClip::Load(write("bad.wav", {'R', 'I', 'F', 'F', 0, 0})), nullptr);
    EXPECT_EQ(AudioClip::Load(write("bad.ogg", {'O', 'g', 'g', 'S', 1, 2, 3})), nullptr);
    Log::SetSink(nullptr);
    AudioClip::ClearCache();
    std::filesystem::remove_all(dir);
}

}  // namespace
