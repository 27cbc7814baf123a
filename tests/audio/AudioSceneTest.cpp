// AudioSource components built from a scene file, with a real WAV file in a temporary directory.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// Builds AudioSource components from JSON scene text and checks the fields they read, when they
// start sounding and how their plays are counted, then decodes the clips listed in the shipped
// manifest. The two scene tests write silent WAV files into a directory of their own and point
// AssetDirectory at it before they load a scene, because clip paths are relative. Time passes for
// a source only through AudioSource::UpdateAll, so delays are stepped by hand. The clip cache,
// play counts and asset directory are static and outlive a test, so each scene test drops its
// scene, clears the cache and restores the directory before it deletes the files.
void WriteSilentWav(const std::filesystem::path& path, int frames) {
    // Puts the low byte first whatever the host's byte order: 8000 (0x1F40) in four bytes goes out
    // as 40 1F 00 00.
    auto le = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>(value >> (8 * i)));
        }
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts what follows this field: 36 header bytes plus two per frame, so 4000
    // frames give 8036.
    le(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    // A 16-byte PCM format chunk: one channel, 8000 Hz, 16000 bytes per second, 2-byte frames, 16
    // bits. The comma operator evaluates left to right, which keeps the fields in file order.
    le(out, 16, 4), le(out, 1, 2), le(out, 1, 2), le(out, 8000, 4), le(out, 16000, 4), le(out, 2, 2),
        le(out, 16, 2);
    out << "data";
    le(out, frames * 2, 4);
    for (int i = 0; i < frames; ++i) {
        le(out, 0, 2);
    }
}

TEST(AudioScene, SourcesReadTheirFieldsAndClipsFromAssets) {
    // The process id keeps test processes running side by side out of each other's files.
    auto assets = std::filesystem::temp_directory_path() / ("korvane-assets-" + std::to_string(getpid()));
    std::filesystem::create_directories(assets / "audio");
    WriteSilentWav(assets / "audio" / "goSpeaker.wav", 4000);
    std::string previous = AssetDirectory::Get();
    AssetDirectory::Set(assets.string());
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    auto scene = SceneLoader::LoadText(R"({"objects": [{"name": "speakers", "components": [
        {"type": "AudioSource", "clip": "audio/goSpeaker.wav", "group": "music", "loop": true, "volume": 0.5,
         "playOnAwake": true}]}]})",
                                       "speakers.json", registry);
    scene->Start();
    auto& source = scene->FindRequired("speakers").RequireComponent<AudioSource>();
    EXPECT_EQ(source.group, "music");
    EXPECT_TRUE(source.loop);
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    EXPECT_TRUE(source.IsPlaying()) << "playOnAwake starts it with the scene";
    // 4000 frames at 8000 Hz last 0.5 s.
    EXPECT_FLOAT_EQ(source.ClipLength(), 0.5f);
    // The group is checked during loading: an unknown name throws from LoadText, before any Start.
    EXPECT_THROW(SceneLoader::LoadText(R"({"objects": [{"name": "s", "components": [
        {"type": "AudioSource", "group": "voices"}]}]})",
                                       "bad.json", registry),
                 SceneError);
    scene.reset();
    AudioClip::ClearCache();
    AssetDirectory::Set(previous);
    std::filesystem::remove_all(assets);
}

// Plays are counted by speaker name when the clip starts sounding; a source whose clip is not
// named after it (the HUD's engine sound) counts under its clip, a plate's variant under its field.
TEST(AudioScene, PlaysAreCountedBySpeakerNameWhenTheyStart) {
    auto assets = std::filesystem::temp_directory_path() / ("korvane-counts-" + std::to_string(getpid()));
    std::filesystem::create_directories(assets / "audio");
    // missing.wav is left out on purpose, which gives silentSpeaker no clip to play.
    for (const char* file : {"bounceSpeaker.wav", "voltageSpeaker2.wav", "hudEngineSpeaker.wav"}) {
        WriteSilentWav(assets / "audio" / file, 800);
    }
    std::string previous = AssetDirectory::Get();
    AssetDirectory::Set(assets.string());
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    auto scene = SceneLoader::LoadText(R"({"objects": [
        {"name": "bounceSpeaker", "components": [{"type": "AudioSource", "clip": "audio/bounceSpeaker.wav"}]},
        {"name": "voltageSpeaker", "components": [{"type": "AudioSource", "clip": "audio/voltageSpeaker2.wav"}]},
        {"name": "engineSpeaker", "components": [{"type": "AudioSource", "clip": "audio/hudEngineSpeaker.wav"}]},
        {"name": "silentSpeaker", "components": [{"type": "AudioSource", "clip": "audio/missing.wav"}]}]})",
                                       "counts.json", registry);
    scene->Start();
    // Counts are shared by all sources, so they are cleared after Start and cover just the plays
    // below.
    AudioSource::ResetPlayCounts();
    auto source = [&](const char* name) -> AudioSource& {
        return scene->FindRequired(name).RequireComponent<AudioSource>();
    };
    source("bounceSpeaker").Play();
    source("bounceSpeaker").Play();
    source("voltageSpeaker").PlayDelayed(0.5f);
    source("engineSpeaker").Play();
    source("silentSpeaker").Play();  // no clip: nothing sounds, nothing counts
    // Comparing whole maps also proves that the delayed and the silent speaker have no entry at
    // all, not even a zero.
    EXPECT_EQ(AudioSource::PlayCounts(),
              (std::map<std::string, int>{{"bounceSpeaker", 2}, {"hudEngineSpeaker", 1}}));
    AudioSource::UpdateAll(0.25f);
    EXPECT_EQ(AudioSource::PlayCounts().count("voltageSpeaker"), 0u) << "still waiting out its delay";
    // 0.25 + 0.3 = 0.55 s passes the 0.5 s delay, so the play is counted now, and once.
    AudioSource::UpdateAll(0.3f);
    EXPECT_EQ(AudioSource::PlayCounts().at("voltageSpeaker"), 1);
    AudioSource::ResetPlayCounts();
    EXPECT_TRUE(AudioSource::PlayCounts().empty());
    scene.reset();
    AudioClip::ClearCache();
    AssetDirectory::Set(previous);
    std::filesystem::remove_all(assets);
}

}  // namespace

namespace {

TEST(AudioScene, EveryShippedClipDecodes) {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/assets/audio/manifest.json");
    if (!in) {
        GTEST_SKIP() << "no audio manifest";
    }
    nlohmann::json manifest = nlohmann::json::parse(in);
    // An empty manifest would let the loop below pass without checking a clip.
    ASSERT_FALSE(manifest.empty());
    for (const auto& [name, entry] : manifest.items()) {
        auto clip = engine::AudioClip::Load(std::string(KORVANE_SOURCE_DIR) + "/assets/audio/" +
                                            entry["file"].get<std::string>());
        ASSERT_NE(clip, nullptr) << name;
        // Catches a file that decodes without error but yields next to no samples.
        EXPECT_GT(clip->Length(), 0.01f) << name;
        EXPECT_GE(clip->SampleRate(), 8000) << name;
    }
    engine::AudioClip::ClearCache();
}

}  // namespace
