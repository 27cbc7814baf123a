/*
 * Defines the controller's shared instance pointer, its lamp blink pattern, the state names and
 * the registry of elements that can be paused. The registry holds plain pointers it doesn't own,
 * and the paused flag carries the current state over to elements that register later.
 */
#include "game/Game.h"

#include <algorithm>

#include "net/Connection.h"
#include "net/Highscores.h"

Game* Game::instance = nullptr;

namespace {
// Three on, three off, nine times over, then six on.
std::array<bool, 60> MakeBlinkSequence() {
    std::array<bool, 60> sequence{};
    for (int i = 0; i < 54; ++i) {
        sequence[i] = (i % 6) < 3;
    }
    for (int i = 54; i < 60; ++i) {
        sequence[i] = true;
    }
    return sequence;
}

// Indexed by the state's value, so the order must follow the constants in the header; the empty
// second entry fills the gap at 1 and keeps STATE_PLAY at 2.
constexpr const char* STATE_NAMES[] = {
    "STATE_MAIN_MENU",
    "",
    "STATE_PLAY",
    "STATE_PAUSED",
    "STATE_COUNTDOWN",
    "STATE_SHOW_RPM",
    "STATE_SHOW_SPEED",
    "STATE_SHOW_NEXT_GEAR",
    "STATE_SHOW_GEARBOX",
    "STATE_SHOW_DRIFT",
    "STATE_SHOW_START_DRIFT",
    "STATE_SHOW_NITROS",
    "STATE_SHOW_KORVANE",
    "STATE_SHOW_EXTRA_BALL_0",
    "STATE_SHOW_EXTRA_BALL_1",
    "STATE_SHOW_EXTRA_BALL",
    "STATE_SHOW_NEXT_SCORE_MULTIPLIER",
    "STATE_SHOW_SCORE_MULTIPLIER",
    "STATE_BALL_LOST",
    "STATE_BALL_SAVED",
    "STATE_CUTSCENE_END",
    "STATE_GAME_OVER",
    "STATE_START_TUTORIAL",
    "STATE_TUTORIAL",
    "STATE_RESUME_GAME",
    "STATE_HIGHSCORES",
    "STATE_SUBMIT_SCORE",
    "STATE_SUBMIT_SCORE_RESPONSE",
    "STATE_FETCH_HIGHSCORES",
    "STATE_FETCH_HIGHSCORES_RESPONSE",
    "STATE_GET_NICK",
    "STATE_WARM_UP",
    "STATE_INSERT_COIN",
};
}  // namespace

const std::array<bool, 60> Game::blinkSequance = MakeBlinkSequence();

const char* Game::StateName(std::uint8_t state) {
    return state < std::size(STATE_NAMES) ? STATE_NAMES[state] : "";
}

Game::Game() = default;

Game::~Game() {
    // Another Game being destroyed must not clear the pointer to the current one.
    if (instance == this) {
        instance = nullptr;
    }
}

void Game::AddPausable(Pausable* p) {
    // Null is ignored, and so is a repeat, which would otherwise get every Pause and Resume twice.
    if (p == nullptr || std::find(pausables.begin(), pausables.end(), p) != pausables.end()) {
        return;
    }
    pausables.push_back(p);
    // An element that joins during a pause missed the loop in PauseAllPausables, so it is paused
    // here.
    if (paused) {
        p->Pause();
    }
}

void Game::PauseAllPausables() {
    for (Pausable* p : pausables) {
        p->Pause();
    }
    paused = true;
}

void Game::ResumeAllPausables() {
    for (Pausable* p : pausables) {
        p->Resume();
    }
    paused = false;
}
