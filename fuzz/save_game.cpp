// Fuzzes the saved-game reader on the real table scene (headless, loaded once). Each input becomes
// save.dat in a temporary data directory, read over a freshly reset table as the resume button does:
//   - a refused file logs one "LoadGame exception " line and leaves the table exactly as it was, and
//     resuming it starts a fresh game;
//   - an accepted file, saved again, is accepted again and saves the same values once more (rotations
//     to within rounding; the camera's state, position and rotation become its glide target on loading,
//     so they are not expected back); with frames to play (below), the resumed game leaves the glide.
// With KORVANE_SAVE_SEEDS=<dir> set, start-up first writes saves of real games there as seeds; with
// KORVANE_SAVE_FRAMES=<n>, an accepted file is also resumed and played for n frames.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Euler.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "table/Gearbox.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte offsets of the Euler-angle fields in the file: the camera's (2 + 12), then each flipper's
// record of 24 bytes from 118, then the ball's rotation after the kickers and the plunger.
constexpr std::size_t CAMERA_STATE = 0;
constexpr std::size_t CAMERA_POSITION = 2;
constexpr std::size_t CAMERA_ROTATION = 14;
constexpr std::size_t HANDS = 118;
constexpr std::size_t HAND_RECORD = 24;
constexpr std::size_t BALL_ROTATION = 118 + 5 * 24 + 2 * 25 + 25 + 12;

// Never destroyed: libFuzzer leaves through exit(), after the scene's static asset caches are gone.
GameLoop* loop = nullptr;
std::vector<std::string> errors;
// Frames played after resuming an accepted file (KORVANE_SAVE_FRAMES, 0 unless set).
int playFrames = 0;

void Fail(const char* why) {
    std::fprintf(stderr, "save_game fuzz: %s\n", why);
    std::abort();
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The table as SaveGame writes it.
Bytes Saved(Game& game) {
    game.SaveGame();
    return ReadFile(game.saveGamePath);
}

float FloatAt(const Bytes& bytes, std::size_t offset) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Whether the Euler angles at offset in a and b name the same rotation (to within rounding).
bool SameRotation(const Bytes& a, const Bytes& b, std::size_t offset) {
    const engine::Vector3 da(FloatAt(a, offset), FloatAt(a, offset + 4), FloatAt(a, offset + 8));
    const engine::Vector3 db(FloatAt(b, offset), FloatAt(b, offset + 4), FloatAt(b, offset + 8));
    if (!std::isfinite(da.x) || !std::isfinite(da.y) || !std::isfinite(da.z)) {
        return true;  // no rotation to compare
    }
    const engine::Quaternion qa = engine::Euler::ToQuaternion(da);
    const engine::Quaternion qb = engine::Euler::ToQuaternion(db);
    const float dot = qa.w * qb.w + qa.x * qb.x + qa.y * qb.y + qa.z * qb.z;
    return std::fabs(dot) > 0.9999f;
}

// Two saves of the same loaded table: equal byte for byte outside the rotations and the camera's
// glide target, the rotations equal to within rounding.
void ExpectSameSave(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) {
        Fail("a second save has another length");
    }
    std::vector<bool> skip(a.size(), false);
    auto mask = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            skip[i] = true;
        }
    };
    mask(CAMERA_STATE, 1);
    mask(CAMERA_POSITION, 12);
    mask(CAMERA_ROTATION, 12);
    for (std::size_t h = 0; h < 5; ++h) {
        mask(HANDS + h * HAND_RECORD, 12);
        if (!SameRotation(a, b, HANDS + h * HAND_RECORD)) {
            Fail("a flipper's rotation did not come back");
        }
    }
    mask(BALL_ROTATION, 12);
    if (!SameRotation(a, b, BALL_ROTATION)) {
        Fail("the ball's rotation did not come back");
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!skip[i] && a[i] != b[i]) {
            std::fprintf(stderr, "save_game fuzz: saves differ at byte %zu\n", i);
            std::abort();
        }
    }
}

void WriteSeed(const std::filesystem::path& dir, const std::string& name, Game& game) {
    const Bytes bytes = Saved(game);
    WriteFile((dir / name).string(), bytes.data(), bytes.size());
}

// Saves of real games: a table just reset, a game in play with lamps lit and a sensor camera, and the
// same game a few seconds on.
void WriteSeeds(const std::filesystem::path& dir, Game& game) {
    std::filesystem::create_directories(dir);
    game.ResetTable();
    WriteSeed(dir, "reset.dat", game);
    game.StartNewGame();
    for (int i = 0; i < 60; ++i) {
        loop->Frame();
    }
    game.score = 1234567;
    game.balls = 2;
    game.drift = true;
    game.driftTimer.SetTime(12.5f);
    game.gear = 2;
    game.speed = 55;
    game.rpmLights->SwitchOn(1, false);
    game.extraBallSwitch->SwitchOn(false);
    game.nitrosSwitches->SwitchOn(2, false);
    game.gearbox->SetGear(2, false);
    game.sensorCamera = game.uTurnCamera;
    game.PauseGame();
    WriteSeed(dir, "played.dat", game);
    game.ContinueGame();
    for (int i = 0; i < 240; ++i) {
        loop->Frame();
    }
    game.PauseGame();
    WriteSeed(dir, "later.dat", game);
    game.ContinueGame();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::filesystem::path dataDirectory =
        std::filesystem::temp_directory_path() / ("korvane-fuzz-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDirectory);
    engine::DataDirectory::Set(dataDirectory.string());
    engine::Time::Reset();
    engine::Log::SetSink([](bool isError, std::string_view line) {
        if (isError) {
            errors.emplace_back(line);
        }
    });
    engine::ApplicationOptions options;
    options.headless = true;
    options.fixedFrameTime = true;
    options.frameTime = 1.0f / 60.0f;
    options.width = 720;
    options.height = 1280;
    loop = new GameLoop(engine::SceneLoader::AssetPath("scenes/table.json"), options);
    if (!loop->Start()) {
        Fail("the table scene did not start");
    }
    for (int i = 0; i < 125; ++i) {
        loop->Frame();
    }
    if (const char* seeds = std::getenv("KORVANE_SAVE_SEEDS")) {
        WriteSeeds(seeds, loop->GetGame());
    }
    if (const char* frames = std::getenv("KORVANE_SAVE_FRAMES")) {
        playFrames = std::atoi(frames);
    }
    errors.clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = loop->GetGame();
    game.ResetTable();
    const Bytes before = Saved(game);
    WriteFile(game.saveGamePath, data, size);
    errors.clear();
    if (!game.LoadGame()) {
        if (errors.size() != 1 || errors[0].rfind("LoadGame exception ", 0) != 0) {
            Fail("a refused file was not reported by one LoadGame exception line");
        }
        if (Saved(game) != before) {
            Fail("a refused file changed the table");
        }
        WriteFile(game.saveGamePath, data, size);
        game.ResumeGame();
        if (game.state != Game::STATE_PLAY || game.score != 0 || game.balls != 3 || game.IsSave()) {
            Fail("resuming a refused file did not start a fresh game");
        }
        return 0;
    }
    if (!errors.empty()) {
        Fail("an accepted file logged an error");
    }
    const Bytes first = Saved(game);
    game.ResetTable();
    if (!game.LoadGame()) {
        Fail("the save of an accepted file was refused");
    }
    ExpectSameSave(first, Saved(game));
    // The resumed game plays on from what was read, and comes out of the camera's glide back.
    WriteFile(game.saveGamePath, data, size);
    game.ResumeGame();
    for (int i = 0; i < playFrames; ++i) {
        loop->Frame();
    }
    if (playFrames > 70 && game.state == Game::STATE_RESUME_GAME) {
        Fail("a resumed game never came out of the camera's glide back");
    }
    return 0;
}
