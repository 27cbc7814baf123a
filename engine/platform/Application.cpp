/*
 * Drives the game frame by frame through callbacks, each of which may be left unset. Start must
 * succeed first, since RunFrame refuses to work until started is set. RunFrame then does one whole
 * frame and reports whether another should follow; Run repeats it, with Pace between frames on the
 * desktop. Headless runs have no window, so they skip platform events, rendering and pacing but
 * still run the callbacks and physics steps.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <exception>
#endif

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/BrowserInput.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameFence.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;  // a stall longer than this is not replayed (seconds)

using Clock = std::chrono::steady_clock;

}  // namespace

Application::Application(ApplicationOptions optionsIn) : options(std::move(optionsIn)) {}

// Also runs after a headless or failed Start, so the two closes can be reached with nothing
// opened. The window is released after them.
Application::~Application() {
    SdlInputTranslator::CloseDevices();
    AudioDevice::Close();
    window.reset();
}

bool Application::Start() {
    Screen::SetSize(options.width, options.height);
    if (!options.headless) {
        window = std::make_unique<Window>();
        if (!window->Open(options.title, options.width, options.height, options.vsync)) {
            // Dropping the window leaves the object as if headless, and started stays false, so a
            // later RunFrame ends at once.
            window.reset();
            return false;
        }
        SdlInputTranslator::OpenDevices();
        BrowserInput::Open();
        AudioDevice::Open(options.audioDevice);  // failure logs one line and leaves sound off
    }
    Platform::KeepScreenAwake(Platform::ScreenKeptAwake());
    // Both clocks start after the opening work, so its duration counts neither as frame time nor
    // as pacing delay.
    lastFrame = nextDeadline = Clock::now();
    started = true;
    return true;
}

// A limit of zero or less is no limit. With maxFrames at 3, the third RunFrame raises frames to 3
// and itself returns false.
bool Application::Finished() const {
    if (Platform::QuitRequested()) {
        return true;
    }
    if (options.maxFrames > 0 && frames >= options.maxFrames) {
        return true;
    }
    return options.maxSeconds > 0 && Time::TimeSinceStart() >= options.maxSeconds;
}

void Application::PollEvents() {
    if (window) {
        int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
        // Window and drawable sizes can differ on high-density displays, so the translator is
        // given both.
        window->DrawableSize(pixelWidth, pixelHeight);
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &windowWidth, &windowHeight);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            SdlInputTranslator::Handle(event, windowWidth, windowHeight, pixelWidth, pixelHeight);
        }
        // The events just handled may include a resize, so the size is read again. A zero size, as
        // a minimised window can have, is ignored and Screen keeps its last one.
        window->DrawableSize(pixelWidth, pixelHeight);
        if (pixelWidth > 0 && pixelHeight > 0) {
            Screen::SetSize(pixelWidth, pixelHeight);
        }
    }
    if (inputCallback) {
        inputCallback();
    }
    Input::BeginFrame(Screen::Width(), Screen::Height());
}

float Application::NextFrameTime() {
    Clock::time_point now = Clock::now();
    float measured = std::chrono::duration<float>(now - lastFrame).count();
    // Updated even when a fixed time is returned, so each measurement covers only the span since
    // the previous call.
    lastFrame = now;
    if (options.fixedFrameTime) {
        return options.frameTime;
    }
    if (firstFrame) {
        return options.frameTime;  // nothing measured yet
    }
    // A 2 s stall counts as 1/3 s: about 160 physics steps of 1/480 s instead of 960.
    return std::clamp(measured, 0.0f, MAX_FRAME_TIME);
}

bool Application::RunFrame() {
    if (!started || Finished()) {
        return false;
    }
    Clock::time_point begin = Clock::now();
    PollEvents();
    float frameTime = NextFrameTime();
    if (frameTimeCallback) {
        frameTime = frameTimeCallback(frameTime);
    }
    firstFrame = false;
    Time::BeginFrame(frameTime);
    for (bool focused : Input::FocusChanges()) {
        if (focusCallback) {
            focusCallback(focused);
        }
    }
    AudioSource::UpdateAll(frameTime);
    if (frameCallback) {
        frameCallback();
    }
    // A frame may get several steps or none: 1/60 s is worth 8 steps of 1/480 s. The physics
    // callback precedes each step so that what it sets acts in that same step.
    int steps = clock.Advance(frameTime);
    for (int i = 0; i < steps; ++i) {
        if (physicsCallback) {
            physicsCallback();
        }
        if (physicsStep) {
            physicsStep(Time::FIXED_DELTA_TIME);
        }
    }
    if (window) {
        Camera::RenderAll();
        // Taken before Present because the back buffer's contents are not guaranteed after a swap.
        // Clearing the path makes the request good for one frame; a headless run leaves it
        // pending.
        if (!screenshotPath.empty()) {
            Screenshot::SaveScreen(screenshotPath, Screen::Width(), Screen::Height());
            screenshotPath.clear();
        }
        window->Present();
        FrameFence::EndFrame();
    }
    // Measured after the fence, so its wait is included, while the sleep in Pace is not.
    stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    ++frames;
    return !Finished();
}

void Application::Pace() {
    int rate = Time::TargetFrameRate();
    if (options.fixedFrameTime || options.vsync || rate <= 0 || !window) {
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // Adding to the previous deadline, not to the present time, lets a slightly long sleep shorten
    // the next one instead of drifting. At rate 100, a frame due at 10 ms that ends at 13 moves
    // the deadline to 13, and the next is due at 23.
    nextDeadline += period;
    Clock::time_point now = Clock::now();
    if (nextDeadline < now) {
        nextDeadline = now;  // late: start the next frame at once, without catching up
    } else {
        std::this_thread::sleep_until(nextDeadline);
    }
}

#ifdef __EMSCRIPTEN__
namespace {
void BrowserFrame(void* application) {
    if (!static_cast<Application*>(application)->RunFrame()) {
        emscripten_cancel_main_loop();
        emscripten_force_exit(0);  // tells the page (Module.onExit) that the game has ended
    }
}
}  // namespace
#endif

void Application::Run() {
#ifdef __EMSCRIPTEN__
    // The 0 leaves the frame rate to the browser's requestAnimationFrame, so Pace is not used. The
    // 1 keeps this call from returning, so code placed after Run() is not reached in this build.
    emscripten_set_main_loop_arg(BrowserFrame, this, 0, 1);
#else
    while (RunFrame()) {
        Pace();
    }
#endif
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
/// The message of an exception no handler caught. The browser build does not catch exceptions
/// (catching costs about 7 % more download and slower frames), so a throw leaves the wasm code as
/// the thrown object's address, which the page hands here to show what went wrong. Every exception
/// the game throws is a std::exception.
extern "C" EMSCRIPTEN_KEEPALIVE const char* korvane_exception_message(std::uintptr_t thrown) {
    return reinterpret_cast<const std::exception*>(thrown)->what();
}
#endif
