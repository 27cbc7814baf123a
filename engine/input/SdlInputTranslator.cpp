/*
 * Sorts SDL events among three receivers: Input gets keys, pointers, acceleration and focus,
 * TextInput gets typing, and Platform gets the request to quit. Handle is the entry point, and it
 * passes gamepad and sensor events to helpers that keep their state in one shared Devices object.
 * Shoulders, triggers, D-pad and left stick are merged there into held states, and Input is told
 * when such a state changes. OpenDevices looks only at SDL subsystems that are already
 * initialised, so they have to be started before it. CloseDevices also drops the shared state,
 * after which devices can be opened anew.
 */
#include "engine/input/SdlInputTranslator.h"

#include <SDL.h>

#include <map>

#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Backspace (held: repeats), Enter, Escape, and Ctrl+V or Shift+Insert for a paste.
void TranslateEditingKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    // Backspace is tested before the repeat check, so holding it keeps deleting, while the other
    // editing keys act once per press.
    if (code == SDLK_BACKSPACE) {
        TextInput::Key(TextInput::Kind::Backspace);
    } else if (key.repeat) {
        return;
    } else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
        TextInput::Key(TextInput::Kind::Enter);
    } else if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
        TextInput::Key(TextInput::Kind::Escape);
    } else if ((code == SDLK_v && (mod & KMOD_CTRL) != 0) ||
               (code == SDLK_INSERT && (mod & KMOD_SHIFT) != 0)) {
        TextInput::Paste();
    }
}

// A trigger at 12000 lies between the two limits and keeps its last state, so a value trembling
// near one limit does not press and release over and over.
constexpr Sint16 TRIGGER_DOWN = 16000;  // axis value that counts as pulled (of 32767)
constexpr Sint16 TRIGGER_UP = 8000;     // and released again (hysteresis)
constexpr Sint16 STICK_DOWN = 20000;    // left stick deflection that counts as a D-pad press (of 32767)
constexpr Sint16 STICK_UP = 10000;      // and let go again (hysteresis)

// The four directions of the D-pad and the left stick, in the order of their keys.
enum Direction { UP, DOWN, LEFT, RIGHT, DIRECTIONS };
constexpr Key DIRECTION_KEYS[DIRECTIONS] = {Key::DpadUp, Key::DpadDown, Key::DpadLeft, Key::DpadRight};

// The raw state of each source is kept apart from the held state last sent to Input, since two
// sources can hold one key and an SDL event reports only one of them.
struct Pad {
    SDL_GameController* controller = nullptr;
    bool leftShoulder = false, rightShoulder = false, leftTrigger = false, rightTrigger = false;
    bool left = false, right = false;
    bool dpad[DIRECTIONS] = {}, stick[DIRECTIONS] = {}, direction[DIRECTIONS] = {};
};

// Pads and sensors are keyed by SDL's instance id, which their later events carry; a device index
// can shift when devices come and go.
struct Devices {
    std::map<SDL_JoystickID, Pad> pads;
    std::map<SDL_SensorID, SDL_Sensor*> sensors;
    Uint32 lastSensorTicks = 0;
};

Devices& D() {
    static Devices devices;
    return devices;
}

// Writes key only when it returns true, so the caller must not read it otherwise. It matches
// keycodes, which follow the keyboard layout, rather than physical positions.
bool KeyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LSHIFT:
            key = Key::LeftShift;
            return true;
        case SDLK_z:
            key = Key::Z;
            return true;
        case SDLK_RSHIFT:
            key = Key::RightShift;
            return true;
        case SDLK_SLASH:
            key = Key::Slash;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            return true;
        case SDLK_n:
            key = Key::N;
            return true;
        case SDLK_ESCAPE:
            key = Key::Escape;
            return true;
        case SDLK_AC_BACK:
            key = Key::DeviceBack;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        default:
            return false;
    }
}

void SetKey(Key key, bool down) {
    if (down) {
        Input::KeyDown(key);
    } else {
        Input::KeyUp(key);
    }
}

// Sends a half only when its merged state flips: with the left shoulder held, pulling the left
// trigger sends nothing, and KeyUp comes only once both are let go.
void UpdatePadHalves(Pad& pad) {
    bool left = pad.leftShoulder || pad.leftTrigger;
    bool right = pad.rightShoulder || pad.rightTrigger;
    if (left != pad.left) {
        SetKey(Key::PadLeft, left);
    }
    if (right != pad.right) {
        SetKey(Key::PadRight, right);
    }
    pad.left = left;
    pad.right = right;
}

// A direction is held while its D-pad button or the stick holds it.
void UpdatePadDirections(Pad& pad) {
    for (int d = 0; d < DIRECTIONS; ++d) {
        const bool held = pad.dpad[d] || pad.stick[d];
        if (held != pad.direction[d]) {
            SetKey(DIRECTION_KEYS[d], held);
            pad.direction[d] = held;
        }
    }
}

// One stick axis pushes one of its two directions (SDL's y grows downwards).
void SetStick(Pad& pad, Sint16 value, Direction negative, Direction positive) {
    // Both directions are updated on each event, so a flick is handled at once: going from -25000
    // to 25000 on the y axis gives UP a deflection of -25000, which clears it, and DOWN 25000,
    // which sets it.
    for (Direction d : {negative, positive}) {
        const int deflection = d == negative ? -static_cast<int>(value) : static_cast<int>(value);
        if (deflection > STICK_DOWN) {
            pad.stick[d] = true;
        } else if (deflection < STICK_UP) {
            pad.stick[d] = false;
        }
    }
    UpdatePadDirections(pad);
}

void OpenPad(int deviceIndex) {
    // Pads present at start also arrive as added events: open each one once.
    if (!SDL_IsGameController(deviceIndex) || D().pads.count(SDL_JoystickGetDeviceInstanceID(deviceIndex))) {
        return;
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        D().pads[id].controller = controller;
    }
}

void HandlePadButton(const SDL_ControllerButtonEvent& event, bool down) {
    Pad& pad = D().pads[event.which];
    switch (event.button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            pad.leftShoulder = down;
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            pad.rightShoulder = down;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            SetKey(Key::PadNudge, down);
            return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            SetKey(Key::PadBack, down);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            // SDL numbers the four D-pad buttons in a row as up, down, left, right, the order of
            // Direction, so the difference is the array index: left gives 2.
            pad.dpad[event.button - SDL_CONTROLLER_BUTTON_DPAD_UP] = down;
            UpdatePadDirections(pad);
            return;
        default:
            return;
    }
    UpdatePadHalves(pad);
}

void HandlePadAxis(const SDL_ControllerAxisEvent& event) {
    Pad& pad = D().pads[event.which];
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        SetStick(pad, event.value, LEFT, RIGHT);
        return;
    }
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        SetStick(pad, event.value, UP, DOWN);
        return;
    }
    bool* trigger = event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT    ? &pad.leftTrigger
                    : event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? &pad.rightTrigger
                                                                     : nullptr;
    if (!trigger) {
        return;
    }
    if (event.value > TRIGGER_DOWN) {
        *trigger = true;
    } else if (event.value < TRIGGER_UP) {
        *trigger = false;
    }
    UpdatePadHalves(pad);
}

void HandleSensor(const SDL_SensorEvent& event) {
    SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.which);
    if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) {
        return;
    }
    Uint32 now = SDL_GetTicks();
    // The first reading has no predecessor and gets 0; readings 20 ms apart give 0.02 s. The
    // unsigned subtraction stays right when the tick counter wraps past its 32 bits.
    float deltaTime = D().lastSensorTicks ? static_cast<float>(now - D().lastSensorTicks) / 1000.0f : 0.0f;
    D().lastSensorTicks = now;
    // SDL reports m/s^2 with gravity pushing up; the game wants g with gravity pulling down.
    float scale = -1.0f / SDL_STANDARD_GRAVITY;
    // A reading of 9.80665 m/s^2 on an axis becomes -1 g.
    Input::QueueAcceleration(event.data[0] * scale, event.data[1] * scale, event.data[2] * scale, deltaTime);
}

void SetFocus(bool focused) {
    // One switch of focus can arrive as both a window and an app event; the compare passes it on
    // once.
    if (Input::HasFocus() != focused) {
        Input::FocusChanged(focused);
    }
}

}  // namespace

void SdlInputTranslator::OpenDevices() {
    // Device queries need their subsystem running, so each part is skipped when SDL was started
    // without it.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            OpenPad(i);
        }
    }
    if (SDL_WasInit(SDL_INIT_SENSOR)) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
                    D().sensors[SDL_SensorGetInstanceID(sensor)] = sensor;
                }
            }
        }
    }
}

void SdlInputTranslator::CloseDevices() {
    for (auto& [id, pad] : D().pads) {
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
        }
    }
    for (auto& [id, sensor] : D().sensors) {
        SDL_SensorClose(sensor);
    }
    // Resets the maps and the sensor clock. Stale entries would make OpenPad take a pad for
    // already open and skip it.
    D() = Devices();
}

void SdlInputTranslator::Handle(const SDL_Event& event, int windowWidth, int windowHeight, int pixelWidth,
                                int pixelHeight) {
    // Mouse positions come in window units, which differ from pixels on high-density screens: a
    // window 800 wide drawn at 1600 pixels gives 2, so x = 100 becomes 200. A zero-sized window
    // falls back to 1 rather than dividing by zero.
    float scaleX = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1.0f;
    float scaleY =
        windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1.0f;
    Key key;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Platform::Quit();
            break;
        case SDL_KEYDOWN:
            if (TextInput::IsActive()) {
                TranslateEditingKey(event.key);  // an open text field takes the editing keys
            }
            // A held key repeats its down event; only the first reaches Input. An open text field
            // does not stop the key from going on to Input as well.
            if (!event.key.repeat && KeyOf(event.key.keysym.sym, key)) {
                Input::KeyDown(key);
            }
            break;
        case SDL_TEXTINPUT:
            TextInput::Typed(event.text.text);
            break;
        case SDL_KEYUP:
            if (KeyOf(event.key.keysym.sym, key)) {
                Input::KeyUp(key);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also make mouse events out of touches; they are skipped because the finger
            // events already deliver them. y is flipped, as SDL measures from the top and Input
            // from the bottom.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Input::PointerDown(
                    Input::MOUSE_SOURCE, static_cast<float>(event.button.x) * scaleX,
                    static_cast<float>(pixelHeight) - static_cast<float>(event.button.y) * scaleY);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK)) {
                Input::PointerMove(
                    Input::MOUSE_SOURCE, static_cast<float>(event.motion.x) * scaleX,
                    static_cast<float>(pixelHeight) - static_cast<float>(event.motion.y) * scaleY);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Input::PointerUp(Input::MOUSE_SOURCE);
            }
            break;
        case SDL_FINGERDOWN:
            // Finger positions are fractions of the window from 0 to 1, so they scale by the pixel
            // size directly: y = 0.25 on a screen 1000 pixels high lands 750 from the bottom.
            Input::PointerDown(event.tfinger.fingerId, event.tfinger.x * static_cast<float>(pixelWidth),
                               (1.0f - event.tfinger.y) * static_cast<float>(pixelHeight));
            break;
        case SDL_FINGERMOTION:
            Input::PointerMove(event.tfinger.fingerId, event.tfinger.x * static_cast<float>(pixelWidth),
                               (1.0f - event.tfinger.y) * static_cast<float>(pixelHeight));
            break;
        case SDL_FINGERUP:
            Input::PointerUp(event.tfinger.fingerId);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(event.cdevice.which);  // a device index here
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here which is an instance id, not an index as in the added event. find is used so
            // that an unknown id adds no entry.
            if (auto found = D().pads.find(event.cdevice.which); found != D().pads.end()) {
                SDL_GameControllerClose(found->second.controller);
                D().pads.erase(found);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            HandlePadButton(event.cbutton, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            HandlePadButton(event.cbutton, false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandlePadAxis(event.caxis);
            break;
        case SDL_SENSORUPDATE:
            HandleSensor(event.sensor);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                SetFocus(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                SetFocus(true);
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
