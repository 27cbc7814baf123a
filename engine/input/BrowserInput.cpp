#include "engine/input/BrowserInput.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

constexpr double STANDARD_GRAVITY = 9.80665;  // m/s^2

double lastMotionMilliseconds = 0.0;

// The browser gives m/s^2 in the device's frame (x right, y up the screen, z out of it) with
// gravity pushing up, as SDL's sensors do; the game wants g with gravity pulling down.
EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* event, void*) {
    // Emscripten 3.1.6 leaves supportedFields unset; a device without the reading gives no numbers.
    const double x = event->accelerationIncludingGravityX, y = event->accelerationIncludingGravityY,
                 z = event->accelerationIncludingGravityZ;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        return EM_FALSE;
    }
    const double now = emscripten_get_now();
    const float deltaTime =
        lastMotionMilliseconds > 0.0 ? static_cast<float>((now - lastMotionMilliseconds) / 1000.0) : 0.0f;
    lastMotionMilliseconds = now;
    const double scale = -1.0 / STANDARD_GRAVITY;
    Input::QueueAcceleration(static_cast<float>(x * scale), static_cast<float>(y * scale),
                             static_cast<float>(z * scale), deltaTime);
    return EM_FALSE;
}

}  // namespace

void BrowserInput::Open() {
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnMotion);
}
#else
void BrowserInput::Open() {}
#endif

}  // namespace engine

#ifdef __EMSCRIPTEN__
/// The page's back navigation (or its own back control): one press of the device's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void korvane_back_key() {
    engine::Input::KeyDown(engine::Key::DeviceBack);
    engine::Input::KeyUp(engine::Key::DeviceBack);
}
#endif
