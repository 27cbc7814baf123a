/*
 * Queues text and editing events in one shared state while active, and switches SDL's text input
 * alongside only when its video subsystem runs, so the queue also works without a window.
 */
#include "engine/input/TextInput.h"

#include <SDL.h>

namespace engine {
namespace {

struct State {
    bool active = false;
    std::vector<TextInput::Event> queue;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void TextInput::Start() {
    S().active = true;
    S().queue.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StartTextInput();
    }
}

void TextInput::Stop() {
    S().active = false;
    S().queue.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StopTextInput();
    }
}

bool TextInput::IsActive() {
    return S().active;
}

std::vector<TextInput::Event> TextInput::Take() {
    std::vector<Event> events;
    // Swapping leaves the shared queue empty, so an event is handed out once.
    events.swap(S().queue);
    return events;
}

void TextInput::Typed(const std::string& utf8) {
    if (S().active && !utf8.empty()) {
        S().queue.push_back({Kind::Text, utf8});
    }
}

void TextInput::Key(Kind kind) {
    if (S().active) {
        S().queue.push_back({kind, std::string()});
    }
}

void TextInput::Paste() {
    if (!S().active || SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) {
        return;
    }
    if (char* text = SDL_GetClipboardText()) {
        Typed(text);
        // SDL allocates the clipboard copy, so it is freed here, after Typed has received it as a
        // string of its own.
        SDL_free(text);
    }
}

}  // namespace engine
