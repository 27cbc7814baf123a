/*
 * Owns an SDL window and its GL context, and tracks which context is the live one. Each successful
 * Open() raises a process-wide generation number; code that holds GL objects compares it with the
 * number it saved to learn that they belong to an older context.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

Window* current = nullptr;
int generation = 0;

}  // namespace

Window::~Window() {
    Close();
}

bool Window::Open(const std::string& title, int width, int height, bool vsync) {
    // Reopening replaces the old window and context, and leaves both pointers null if a later step
    // fails.
    Close();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // the mouse is mapped to a touch of its own
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");  // phones' accelerometer comes as a sensor
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window not opened: ") + SDL_GetError());
        return false;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);  // optional: no gamepad is fine
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        Log::Error(std::string("window not opened: ") + SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("GL context not created: ") + SDL_GetError());
        // IsOpen() looks only at the window, so one without a context must not remain.
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    current = this;
    ++generation;
    return true;
}

void Window::Close() {
    if (context) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    // Closing a Window that is not the current one leaves the other registered.
    if (current == this) {
        current = nullptr;
    }
}

void Window::DrawableSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (window) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
}

void Window::Present() {
    if (window) {
        SDL_GL_SwapWindow(window);
    }
}

Window* Window::Current() {
    return current;
}

int Window::ContextGeneration() {
    return generation;
}

bool Window::ContextAlive(int contextGeneration) {
    // With generation 2 open, 2 gives true and 1 gives false; after Close() both give false.
    return current && contextGeneration == generation;
}

}  // namespace engine
