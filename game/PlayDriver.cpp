/*
 * Runs a play session from three hooks of the loop: one before input, one for the frame's duration
 * and one after the frame. Before input, the replay's frame sets the screen size, the pilot and
 * the bot decide, and the file's events are fed last. While recording, the input observer gathers
 * events in pending; after the frame, pending joins the recording and replayFrame moves on, so
 * frame n of the file meets frame n of the run. Open has to come before Attach, which goes by the
 * settings Open stored, and Finish after the last frame.
 */
#include "game/PlayDriver.h"

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/AutoPlayer.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/MenuPilot.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "net/ServerAddress.h"

PlayDriver::PlayDriver() = default;

// The observer's callback holds this object's address, so it has to come off before pending is
// destroyed. The offline switch is shared by the process and is undone under the same condition
// that set it in Open.
PlayDriver::~PlayDriver() {
    if (!settings.recordPath.empty()) {
        engine::Input::SetObserver(nullptr);
    }
    if (!settings.recordPath.empty() || !settings.replayPath.empty()) {
        ServerAddress::SetOffline(false);
    }
}

bool PlayDriver::Open(const Settings& wanted, std::string& error) {
    settings = wanted;
    if (!settings.replayPath.empty()) {
        if (!replay.Load(settings.replayPath, error)) {
            return false;
        }
        const std::string seed = replay.Setting("seed", "1");
        try {
            // stoul throws on text that does not start with a number and on one too large for it;
            // both become the error below. Text after the digits is ignored, so "12x" gives 12.
            Game::randomSeed = static_cast<std::uint32_t>(std::stoul(seed));
        } catch (const std::exception&) {
            error = "recording " + settings.replayPath + ": bad seed '" + seed + "'";
            return false;
        }
        // Either the caller or the file can turn play on, but autoplay comes from the file alone:
        // the bot draws random numbers, so it must be there exactly when it was in the recorded
        // run.
        settings.play = settings.play || replay.Setting("play") == "1";
        settings.autoplay = replay.Setting("autoplay") == "1";
        settings.nick = replay.Setting("nick", settings.nick);
    }
    if (!settings.recordPath.empty()) {
        // Written after the replay's settings are taken over, so recording during a replay stores
        // the replay's seed and modes.
        recording.settings = {{"seed", std::to_string(Game::randomSeed)},
                              {"play", settings.play ? "1" : "0"},
                              {"autoplay", settings.autoplay ? "1" : "0"}};
        // A recording's words are separated by spaces: a nickname of several words is left out.
        if (settings.nick.find_first_of(" \t\n\r") == std::string::npos) {
            recording.settings.emplace_back("nick", settings.nick);
        }
    }
    if (!settings.recordPath.empty() || !settings.replayPath.empty()) {
        // The server's answers are no input of the file: its timing would steer the highscore screens.
        ServerAddress::SetOffline(true);
    }
    if (settings.autoplay) {
        // Replaying a bot's game: the bot still draws its random numbers, its input comes from the file.
        bot = std::make_unique<AutoPlayer>(!settings.replayPath.empty());
    }
    if (settings.play || settings.autoplay) {
        pilot = std::make_unique<MenuPilot>(settings.autoplay, settings.nick, !settings.replayPath.empty());
    }
    return true;
}

std::int64_t PlayDriver::ReplayFrames() const {
    return static_cast<std::int64_t>(replay.frames.size());
}

bool PlayDriver::ReplayScreen(int& width, int& height) const {
    if (replay.frames.empty()) {
        return false;
    }
    width = replay.frames.front().screenWidth;
    height = replay.frames.front().screenHeight;
    return true;
}

void PlayDriver::Attach(GameLoop& loop) {
    if (!settings.recordPath.empty()) {
        engine::Input::SetObserver(
            [this](const engine::InputEvent& event) { pending.events.push_back(event); });
    }
    loop.Runner().SetInputCallback([this, &loop] { BeforeInput(loop); });
    if (!settings.replayPath.empty()) {
        loop.Runner().SetFrameTimeCallback([this](float measured) {
            // replayFrame still points at the current frame here, as AfterFrame raises it later.
            // With 3 recorded frames, indices 0 to 2 use the file's times and from 3 on the
            // measured time counts.
            return replayFrame < replay.frames.size() ? replay.frames[replayFrame].deltaTime : measured;
        });
    }
    loop.SetFrameHook([this, &loop] { AfterFrame(loop); });
}

void PlayDriver::BeforeInput(GameLoop& loop) {
    if (replayFrame < replay.frames.size()) {
        const engine::InputRecording::Frame& frame = replay.frames[replayFrame];
        // Set before the pilot and the bot act, so they work with the recorded size, and before
        // pending notes the size for a new recording.
        engine::Screen::SetSize(frame.screenWidth, frame.screenHeight);
    }
    pending.screenWidth = engine::Screen::Width();
    pending.screenHeight = engine::Screen::Height();
    if (pilot) {
        pilot->Act(loop.GetGame(), engine::Time::TimeSinceStart());
    }
    if (bot) {
        bot->Act(loop.GetGame(), engine::Time::TimeSinceStart(), engine::Screen::Width(),
                 engine::Screen::Height());
    }
    if (replayFrame < replay.frames.size()) {
        for (const engine::InputEvent& event : replay.frames[replayFrame].events) {
            engine::Input::Feed(event);
        }
    }
}

void PlayDriver::AfterFrame(GameLoop& loop) {
    (void)loop;
    if (!settings.recordPath.empty()) {
        pending.deltaTime = engine::Time::DeltaTime();
        // The move leaves pending in an unspecified state; the fresh Frame below makes it usable
        // for the next frame's events.
        recording.frames.push_back(std::move(pending));
    }
    pending = engine::InputRecording::Frame();
    ++replayFrame;
}

bool PlayDriver::Finish(std::string& error) {
    return settings.recordPath.empty() || recording.Save(settings.recordPath, error);
}
