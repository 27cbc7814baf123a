#include "game/PlayDriver.h"

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/AutoPlayer.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"

PlayDriver::PlayDriver() = default;

PlayDriver::~PlayDriver() {
    if (!settings.recordPath.empty()) {
        engine::Input::SetObserver(nullptr);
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
            Game::randomSeed = static_cast<std::uint32_t>(std::stoul(seed));
        } catch (const std::exception&) {
            error = "recording " + settings.replayPath + ": bad seed '" + seed + "'";
            return false;
        }
        settings.play = settings.play || replay.Setting("play") == "1";
        settings.autoplay = replay.Setting("autoplay") == "1";
    }
    if (!settings.recordPath.empty()) {
        recording.settings = {{"seed", std::to_string(Game::randomSeed)},
                              {"play", settings.play ? "1" : "0"},
                              {"autoplay", settings.autoplay ? "1" : "0"}};
    }
    if (settings.autoplay) {
        // Replaying a bot's game: the bot still draws its random numbers, its input comes from the file.
        bot = std::make_unique<AutoPlayer>(!settings.replayPath.empty());
    }
    return true;
}

std::int64_t PlayDriver::ReplayFrames() const {
    return static_cast<std::int64_t>(replay.frames.size());
}

void PlayDriver::Attach(GameLoop& loop) {
    if (!settings.recordPath.empty()) {
        engine::Input::SetObserver(
            [this](const engine::InputEvent& event) { pending.events.push_back(event); });
    }
    loop.Runner().SetInputCallback([this, &loop] { BeforeInput(loop); });
    if (!settings.replayPath.empty()) {
        loop.Runner().SetFrameTimeCallback([this](float measured) {
            return replayFrame < replay.frames.size() ? replay.frames[replayFrame].deltaTime : measured;
        });
    }
    loop.SetFrameHook([this, &loop] { AfterFrame(loop); });
}

void PlayDriver::BeforeInput(GameLoop& loop) {
    if (replayFrame < replay.frames.size()) {
        const engine::InputRecording::Frame& frame = replay.frames[replayFrame];
        engine::Screen::SetSize(frame.screenWidth, frame.screenHeight);
    }
    pending.screenWidth = engine::Screen::Width();
    pending.screenHeight = engine::Screen::Height();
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
    Game& game = loop.GetGame();
    // The bot answers the nickname dialog after a game over with Cancel, and plays the next game.
    if (bot && game.state == Game::STATE_GET_NICK) {
        Hud::instance->inputBox->Cancelled();
    }
    if ((settings.play || bot) && game.state == Game::STATE_MAIN_MENU) {
        StartGameFromMenu(game);
    }
    // A run without the menus leaves the game-over nickname dialog as its cancel button does (back
    // to the main menu, where the next game starts), so a long run plays game after game.
    if (settings.play && game.state == Game::STATE_GET_NICK && Hud::instance->inputBox != nullptr) {
        game.Cancelled(*Hud::instance->inputBox);
    }
    if (!settings.recordPath.empty()) {
        pending.deltaTime = engine::Time::DeltaTime();
        recording.frames.push_back(std::move(pending));
    }
    pending = engine::InputRecording::Frame();
    ++replayFrame;
}

bool PlayDriver::Finish(std::string& error) {
    return settings.recordPath.empty() || recording.Save(settings.recordPath, error);
}

void PlayDriver::StartGameFromMenu(Game& game) {
    if (!game.deviceUID.empty()) {
        game.BeginNewGame();
        return;
    }
    // The play button would ask for the privacy-policy consent first; a run without the menus goes
    // straight to the start-of-game sequence and gives no consent.
    Hud* hud = Hud::instance;
    hud->HideAllVisibleComponents();
    if (hud->menuMusicSpeaker != nullptr) {
        hud->menuMusicSpeaker->Stop();
    }
    game.ResetTable();
    game.mainCamera->StartInsertCoin();
    game.state = Game::STATE_INSERT_COIN;
}
