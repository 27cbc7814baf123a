/*
 * Collects raw pointer, key, motion and focus events as they arrive and turns them into a steady
 * per-frame view. The feeding calls change the contacts and pending lists in one shared State;
 * BeginFrame then gives each contact a phase and moves the pending lists into the view that the
 * getters return. Mapped keys are fed on as pointer contacts or acceleration readings, so they
 * take the same path as real touches. BeginFrame has to run once per frame, or queued events never
 * reach the view.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);
// Key touches get pointer sources of their own, far from any real finger id.
constexpr std::int64_t KEY_SOURCE_BASE = std::numeric_limits<std::int64_t>::min() / 2;

enum class Half { None, Left, Right };

// Keys that stand for a touch on one half of the screen; the others make no contact.
Half HalfOf(Key key) {
    switch (key) {
        case Key::LeftShift:
        case Key::Z:
        case Key::PadLeft:
            return Half::Left;
        case Key::RightShift:
        case Key::Slash:
        case Key::Space:
        case Key::Return:
        case Key::PadRight:
            return Half::Right;
        default:
            return Half::None;
    }
}

bool IsNudge(Key key) {
    return key == Key::N || key == Key::PadNudge;
}

bool IsBack(Key key) {
    return key == Key::Escape || key == Key::PadBack || key == Key::DeviceBack;
}

// One press from down to up. It outlives its release until BeginFrame has reported both its start
// and its end, so one source can have a released contact and a live one at once.
struct Contact {
    std::int64_t source = 0;
    int fingerId = 0;
    float x = 0, y = 0;
    // The position in the last reported touch; BeginFrame compares against it to tell Moved from
    // Stationary.
    float reportedX = 0, reportedY = 0;
    Half keyHalf = Half::None;  // set for a key's touch: placed by the screen size each frame
    bool beganReported = false;
    bool released = false;
    bool canceled = false;
    // Set once the final phase is in the view; the next BeginFrame then erases the contact.
    bool endReported = false;
};

// Tells the observer about an event fed from outside; calls made by other feeding calls are not told.
struct Feeding {
    explicit Feeding(const InputEvent& event);
    ~Feeding() { --depth; }
    static inline int depth = 0;
};

struct State {
    std::vector<Contact> contacts;
    std::vector<Touch> touches;
    std::vector<AccelerationEvent> pendingAcceleration, acceleration;
    std::vector<bool> pendingFocus, focus;
    // held follows the key at once, pendingDown gathers presses since the last frame, and down is
    // the set of presses the current frame shows.
    std::array<bool, KEY_COUNT> held{}, pendingDown{}, down{};
    bool back = false;
    bool hasFocus = true;
    std::function<void(const InputEvent&)> observer;
};

State& S() {
    static State state;
    return state;
}

Feeding::Feeding(const InputEvent& event) {
    // Only the outermost call finds depth at 0. A key that also makes a touch is thus heard as one
    // key event, and feeding that event again recreates the touch without doubling it.
    if (depth++ == 0 && S().observer) {
        S().observer(event);
    }
}

InputEvent PointerEvent(InputEvent::Kind kind, std::int64_t source, float x = 0, float y = 0) {
    InputEvent event;
    event.kind = kind;
    event.source = source;
    event.x = x;
    event.y = y;
    return event;
}

InputEvent KeyEvent(InputEvent::Kind kind, Key key) {
    InputEvent event;
    event.kind = kind;
    event.key = key;
    return event;
}

// Finds the contact of a source that is still down. Released ones are passed over, so a quick
// second press starts a new contact instead of reviving the old one.
Contact* Live(std::int64_t source) {
    for (Contact& contact : S().contacts) {
        if (contact.source == source && !contact.released) {
            return &contact;
        }
    }
    return nullptr;
}

// An id whose touch was reported ended is free: that touch leaves the view at the next frame.
int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = std::any_of(S().contacts.begin(), S().contacts.end(), [id](const Contact& contact) {
            return contact.fingerId == id && !contact.endReported;
        });
        if (!used) {
            return id;
        }
    }
}

// Only marks the contact, since BeginFrame still has to report its end. A source that is not down
// is ignored.
void Release(std::int64_t source, bool canceled) {
    if (Contact* contact = Live(source)) {
        contact->released = true;
        contact->canceled = canceled;
    }
}

std::int64_t KeySource(Key key) {
    return KEY_SOURCE_BASE + static_cast<std::int64_t>(key);
}

}  // namespace

const std::vector<Touch>& Input::Touches() {
    return S().touches;
}

const std::vector<AccelerationEvent>& Input::AccelerationEvents() {
    return S().acceleration;
}

bool Input::BackKeyDown() {
    return S().back;
}

// Reads the live state, which can change between frames, unlike GetKeyDown. The key is used
// directly as an index, so it must not be Key::Count.
bool Input::GetKey(Key key) {
    return S().held[static_cast<std::size_t>(key)];
}

bool Input::GetKeyDown(Key key) {
    return S().down[static_cast<std::size_t>(key)];
}

const std::vector<bool>& Input::FocusChanges() {
    return S().focus;
}

bool Input::HasFocus() {
    return S().hasFocus;
}

void Input::PointerDown(std::int64_t source, float x, float y) {
    Feeding feeding(PointerEvent(InputEvent::Kind::PointerDown, source, x, y));
    // A second down for a source that is already down only moves its contact; it keeps its finger
    // id and does not begin again.
    if (Contact* contact = Live(source)) {
        contact->x = x;
        contact->y = y;
        return;
    }
    Contact contact;
    contact.source = source;
    contact.fingerId = FreeFingerId();
    contact.x = x;
    contact.y = y;
    S().contacts.push_back(contact);
}

void Input::PointerMove(std::int64_t source, float x, float y) {
    Feeding feeding(PointerEvent(InputEvent::Kind::PointerMove, source, x, y));
    if (Contact* contact = Live(source)) {
        contact->x = x;
        contact->y = y;
    }
}

void Input::PointerUp(std::int64_t source) {
    Feeding feeding(PointerEvent(InputEvent::Kind::PointerUp, source));
    Release(source, false);
}

void Input::PointerCancel(std::int64_t source) {
    Feeding feeding(PointerEvent(InputEvent::Kind::PointerCancel, source));
    Release(source, true);
}

void Input::KeyDown(Key key) {
    Feeding feeding(KeyEvent(InputEvent::Kind::KeyDown, key));
    std::size_t index = static_cast<std::size_t>(key);
    // Key::Count is tested first so that it never indexes the array. The observer has already been
    // told by now, so it hears repeats too.
    if (key == Key::Count || S().held[index]) {
        return;  // key repeat
    }
    S().held[index] = true;
    // KeyUp leaves this set, so a key pressed and released between two frames still shows as down
    // in the next one.
    S().pendingDown[index] = true;
    if (Half half = HalfOf(key); half != Half::None) {
        PointerDown(KeySource(key), 0, 0);
        // PointerDown has just made sure of a live contact for this source, so the result is not
        // null. The 0, 0 position is a placeholder that BeginFrame replaces.
        Live(KeySource(key))->keyHalf = half;
    }
    if (IsNudge(key)) {
        QueueAcceleration(0, NUDGE_ACCELERATION, 0, 0);
    }
}

void Input::KeyUp(Key key) {
    Feeding feeding(KeyEvent(InputEvent::Kind::KeyUp, key));
    std::size_t index = static_cast<std::size_t>(key);
    if (key == Key::Count || !S().held[index]) {
        return;
    }
    S().held[index] = false;
    if (HalfOf(key) != Half::None) {
        PointerUp(KeySource(key));
    }
}

void Input::QueueAcceleration(float x, float y, float z, float deltaTime) {
    InputEvent event;
    event.kind = InputEvent::Kind::Acceleration;
    event.x = x;
    event.y = y;
    event.z = z;
    event.deltaTime = deltaTime;
    Feeding feeding(event);
    S().pendingAcceleration.push_back({x, y, z, deltaTime});
}

void Input::FocusChanged(bool focused) {
    InputEvent event;
    event.kind = InputEvent::Kind::Focus;
    event.focused = focused;
    Feeding feeding(event);
    S().pendingFocus.push_back(focused);
    // Takes effect at once, while the queued change shows in FocusChanges only after the next
    // BeginFrame.
    S().hasFocus = focused;
}

void Input::Feed(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            PointerDown(event.source, event.x, event.y);
            break;
        case InputEvent::Kind::PointerMove:
            PointerMove(event.source, event.x, event.y);
            break;
        case InputEvent::Kind::PointerUp:
            PointerUp(event.source);
            break;
        case InputEvent::Kind::PointerCancel:
            PointerCancel(event.source);
            break;
        case InputEvent::Kind::KeyDown:
            KeyDown(event.key);
            break;
        case InputEvent::Kind::KeyUp:
            KeyUp(event.key);
            break;
        case InputEvent::Kind::Acceleration:
            QueueAcceleration(event.x, event.y, event.z, event.deltaTime);
            break;
        case InputEvent::Kind::Focus:
            FocusChanged(event.focused);
            break;
    }
}

void Input::SetObserver(std::function<void(const InputEvent&)> observer) {
    S().observer = std::move(observer);
}

void Input::BeginFrame(int screenWidth, int screenHeight) {
    State& s = S();
    // Drops the contacts whose end was in the previous view; FreeFingerId already treats their ids
    // as free.
    std::erase_if(s.contacts, [](const Contact& contact) { return contact.endReported; });
    s.touches.clear();
    for (Contact& contact : s.contacts) {
        // Placed anew each frame: on a 1000 by 600 screen a left key sits at 250, 300 and a right
        // key at 750, 300. If the screen size changes, a held key's touch is reported as Moved.
        if (contact.keyHalf != Half::None) {
            contact.x = static_cast<float>(screenWidth) * (contact.keyHalf == Half::Left ? 0.25f : 0.75f);
            contact.y = static_cast<float>(screenHeight) * 0.5f;
        }
        TouchPhase phase;
        if (!contact.beganReported) {
            phase = TouchPhase::Began;  // a touch that also ended in this frame ends in the next one
            contact.beganReported = true;
        } else if (contact.released) {
            phase = contact.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            contact.endReported = true;
        } else if (contact.x != contact.reportedX || contact.y != contact.reportedY) {
            phase = TouchPhase::Moved;
        } else {
            phase = TouchPhase::Stationary;
        }
        // Stored for every phase, so the next frame's comparison starts from what the game last
        // saw.
        contact.reportedX = contact.x;
        contact.reportedY = contact.y;
        s.touches.push_back({contact.fingerId, phase, contact.x, contact.y, contact.keyHalf != Half::None});
    }
    // The swap hands over the readings gathered since the last frame, and the clear throws away
    // the ones the game has already had.
    s.acceleration.swap(s.pendingAcceleration);
    s.pendingAcceleration.clear();
    s.focus.swap(s.pendingFocus);
    s.pendingFocus.clear();
    s.down = s.pendingDown;
    s.pendingDown.fill(false);
    s.back = false;
    // Looks at presses, not held keys, so holding a back key counts once.
    for (std::size_t i = 0; i < KEY_COUNT; ++i) {
        s.back = s.back || (s.down[i] && IsBack(static_cast<Key>(i)));
    }
}

// Replaces the whole state, including the current view, held keys and focus (true again), but
// carries the observer across so that a recording goes on.
void Input::Reset() {
    std::function<void(const InputEvent&)> observer = std::move(S().observer);
    S() = State();
    S().observer = std::move(observer);
}

}  // namespace engine
