// Game's settings: config.dat, the first-run defaults and the Set.../Change... operations. Declared in
// game/Game.h with the rest of the controller; the file layout is persistence/ConfigFile.

#include <algorithm>

#include "camera/MainCamera.h"
#include "camera/ScreenCamera.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "game/Game.h"
#include "hud/TextRenderer.h"
#include "persistence/ConfigFile.h"
#include "persistence/SafeFile.h"
#include "persistence/SettingsLimits.h"

namespace {

// Starts from the current settings, so a decode that stops early leaves the fields it did not
// reach at their present values. The language is passed separately because LANG is static and not
// part of the Settings base.
ConfigFile FromFields(const Game& game) {
    return ConfigFile(game, Game::LANG);
}

// The cast limits the assignment to the Settings part of Game; the rest of the controller is
// untouched.
void ToFields(const ConfigFile& file, Game& game) {
    static_cast<Settings&>(game) = file;
    Game::LANG = file.lang;
}

}  // namespace

// Returns true only when the file exists, decodes and names a known language. A missing file is a
// quiet false, as on a first run; the other failures are logged.
bool Game::LoadConfig() {
    if (!SafeFile::Exists(saveConfigPath)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!SafeFile::Read(saveConfigPath, bytes, error)) {
        engine::Log::Error("LoadConfig exception " + error);
        return false;
    }
    ConfigFile file = FromFields(*this);
    bool read = file.Decode(bytes, error);
    ToFields(file, *this);  // what was read before a failure stays, as with every file load
    if (!read) {
        engine::Log::Error("LoadConfig exception " + error);
        return false;
    }
    if (LANG != EN && LANG != PL) {
        // A language without a text column would turn every text into "???".
        engine::Log::Error("LoadConfig exception Unknown language " + std::to_string(LANG));
        return false;
    }
    // ToFields copied raw values, so each one now goes through its setter, which limits it and
    // hands it to the mixer, the quality settings, the off-screen target or the frame timer.
    SetMusicVolume(musicVolume);
    SetSFXVolume(sfxVolume);
    SetQualityLevel(graphicsQualityLevel);
    SetResolution(graphicsResolution);
    SetFrameRate(graphicsFrameRate);
    engine::Log::Info("config loaded from " + saveConfigPath);
    return true;
}

// A failed write is logged but not reported to the caller; the settings in memory stay in force.
void Game::SaveConfig() {
    std::string error;
    if (!SafeFile::Write(saveConfigPath, FromFields(*this).Encode(), error)) {
        engine::Log::Error("SaveConfig exception " + error);
        return;
    }
    engine::Log::Info("config saved to " + saveConfigPath);
}

// Any failed load, not just a missing file, ends in defaults being applied and written out. LANG,
// deviceUID and userNick are assigned too, since a failed load may have left partly read values in
// them.
void Game::LoadOrCreateConfig() {
    if (LoadConfig()) {
        return;
    }
    LANG = engine::Platform::SystemLanguage() == "pl" ? PL : EN;
    SetMusicVolume(65);
    SetSFXVolume(80);
    SetQualityLevel(2);
    SetResolution(50);
    SetFrameRate(30);
    deviceUID = "";
    userNick = "";
    SaveConfig();
}

// The decibels are computed from the clamped field, not from the argument, so the mixer and the
// saved setting agree.
void Game::SetMusicVolume(int v) {
    musicVolume = SettingsLimits::ClampVolume(v);
    engine::AudioMixer::SetFloat("musicVolume", SettingsLimits::VolumeDecibels(musicVolume));
}

void Game::SetSFXVolume(int v) {
    sfxVolume = SettingsLimits::ClampVolume(v);
    engine::AudioMixer::SetFloat("sfxVolume", SettingsLimits::VolumeDecibels(sfxVolume));
}

void Game::SetQualityLevel(int l) {
    int index = SettingsLimits::ClampQualityLevel(l, engine::QualitySettings::Count());
    graphicsQualityLevel = index;
    graphicsQualityLevelName = engine::QualitySettings::Name(index);
    if (engine::QualitySettings::Current() != index) {
        if (TextRenderer::instance) {
            TextRenderer::instance->pauseFrames = 1;  // no paint in the frame that remakes the targets
        }
        engine::QualitySettings::Set(index, true);
    }
    engine::Log::Info("quality level set to " + std::to_string(index) + " " + graphicsQualityLevelName);
    // Settings can be applied before there is a camera or a target. A level without anti-aliasing
    // counts as one sample, so 0 compares equal to a target with 1 and causes no rebuild.
    if (mainCamera && mainCamera->renderTexture) {
        int samples = std::max(engine::QualitySettings::AntiAliasing(index), 1);
        if (samples != mainCamera->renderTexture->AntiAliasing()) {
            SetResolution(graphicsResolution);  // remakes the off-screen target with the new sample count
        }
    }
}

// The argument is a percentage of the native size: at 50, a native width of 1920 gives a
// playScreenWidth of 960. The target is requested even if the percentage is unchanged, which
// SetQualityLevel relies on to change the sample count.
void Game::SetResolution(int res) {
    graphicsResolution = SettingsLimits::ClampResolution(res);
    playScreenWidth = nativeScreenWidth * static_cast<float>(graphicsResolution) / 100.0f;
    playScreenHeight = nativeScreenHeight * static_cast<float>(graphicsResolution) / 100.0f;
    int width = SettingsLimits::ScaledSide(nativeScreenWidth, graphicsResolution);
    int height = SettingsLimits::ScaledSide(nativeScreenHeight, graphicsResolution);
    // With a side of zero the percentage is still stored but no target is made. The screen quad is
    // given the texture after the camera's call, so that it shows the current one.
    if (mainCamera && width > 0 && height > 0) {
        mainCamera->SetResolution(width, height);
        if (screenCamera) {
            screenCamera->SetQuadTexture(mainCamera->renderTexture);
        }
    }
    engine::Log::Info("offscreen resolution set to " + std::to_string(graphicsResolution) + "% " +
                      std::to_string(width) + "x" + std::to_string(height));
}

void Game::SetFrameRate(int v) {
    graphicsFrameRate = SettingsLimits::LimitFrameRate(v);
    engine::Time::SetTargetFrameRate(graphicsFrameRate);
}

// The Change... operations take a signed step and leave the limits to the setter, so a step past
// the end stops at the limit.
void Game::ChangeMusicVolume(int v) {
    SetMusicVolume(musicVolume + v);
}

void Game::ChangeSFXVolume(int v) {
    SetSFXVolume(sfxVolume + v);
}

void Game::ChangeQualityLevel(int v) {
    SetQualityLevel(graphicsQualityLevel + v);
}

void Game::ChangeResolution(int v) {
    SetResolution(graphicsResolution + v);
}

void Game::ChangeFrameRate(int v) {
    SetFrameRate(graphicsFrameRate + v);
}
