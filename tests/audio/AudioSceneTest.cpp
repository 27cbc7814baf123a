// AudioSource components built from a scene file, with a real WAV file in a temporary directory.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

void WriteSilentWav(const std::filesystem::path& path, int frames) {
    auto le = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>(value >> (8 * i)));
        }
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    le(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    le(out, 16, 4), le(out, 1, 2), le(out, 1, 2), le(out, 8000, 4), le(out, 16000, 4), le(out, 2, 2),
        le(out, 16, 2);
    out << "data";
    le(out, frames * 2, 4);
    for (int i = 0; i < frames; ++i) {
        le(out, 0, 2);
    }
}

TEST(AudioScene, SourcesReadTheirFieldsAndClipsFromAssets) {
    auto assets = std::filesystem::temp_directory_path() / ("korvane-assets-" + std::to_string(getpid()));
    std::filesystem::create_directories(assets / "audio");
    WriteSilentWav(assets / "audio" / "goSpeaker.wav", 4000);
    std::string previous = AssetDirectory::Get();
    AssetDirectory::Set(assets.string());
    ComponentRegistry registry;
    AudioComponents::Register(registry);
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
    EXPECT_FLOAT_EQ(source.ClipLength(), 0.5f);
    EXPECT_THROW(SceneLoader::LoadText(R"({"objects": [{"name": "s", "components": [
        {"type": "AudioSource", "group": "voices"}]}]})",
                                       "bad.json", registry),
                 SceneError);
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
    ASSERT_FALSE(manifest.empty());
    for (const auto& [name, entry] : manifest.items()) {
        auto clip = engine::AudioClip::Load(std::string(KORVANE_SOURCE_DIR) + "/assets/audio/" +
                                            entry["file"].get<std::string>());
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.01f) << name;
        EXPECT_GE(clip->SampleRate(), 8000) << name;
    }
    engine::AudioClip::ClearCache();
}

}  // namespace
