// Input's frame view: phases across frames, finger ids, the key and gamepad mapping, and SDL's events
// going through the real translation.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

// The frame's size in pixels. With it a left-half touch is expected at x = 200, a right-half one
// at x = 600, and a key's touch at y = 300.
constexpr int W = 800, H = 600;

// Joins the frame's touches as "id:phase " in the order Touches() gives them, so one string
// comparison checks their number, order, ids and phases together. Each entry keeps its trailing
// space, and a frame without touches gives an empty string.
std::string Phases() {
    std::string text;
    for (const Touch& touch : Input::Touches()) {
        // Indexed by the phase's numeric value, so the names must stay in the order of
        // TouchPhase's values.
        static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
        text += std::to_string(touch.fingerId) + ":" + names[static_cast<int>(touch.phase)] + " ";
    }
    return text;
}

class InputTest : public ::testing::Test {
protected:
    // Input is static state that outlives a test. Resetting on both sides keeps a key or finger
    // left down in one test from showing up in the next.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    struct Frame {
        // Run in this order before the frame begins. An empty list is a frame in which nothing
        // happened, which still moves phases on: began becomes stationary, ended disappears.
        std::vector<std::function<void()>> events;
        std::string phases;
    } frames[] = {
        {{[] { Input::PointerDown(70, 10, 10); }}, "0:began "},
        {{}, "0:stationary "},
        {{[] { Input::PointerMove(70, 20, 10); }, [] { Input::PointerDown(71, 500, 10); }},
         "0:moved 1:began "},
        {{[] { Input::PointerUp(70); }, [] { Input::PointerCancel(71); }}, "0:ended 1:canceled "},
        {{[] { Input::PointerDown(72, 5, 5); }, [] { Input::PointerUp(72); }}, "0:began "},  // ids are reused
        {{}, "0:ended "},  // a tap within one frame still ends in the next
        {{}, ""},
    };
    // The rows are one continuous session with no reset between them, so each expected string
    // depends on the rows before. Pointer 71 gets id 1 because 70 still holds 0, and 72 gets 0
    // again because both have ended by then.
    for (const Frame& frame : frames) {
        for (const auto& event : frame.events) {
            event();
        }
        // Events show in the view only from here on, with at most one phase for each touch. That
        // is why a down and an up before the same call give "began" first and "ended" a frame
        // later.
        Input::BeginFrame(W, H);
        EXPECT_EQ(Phases(), frame.phases);
    }
}

TEST_F(InputTest, KeysActAsTouchesOnTheirHalf) {
    struct Case {
        Key key;
        float x;
    } cases[] = {{Key::LeftShift, W * 0.25f},  {Key::Z, W * 0.25f},       {Key::PadLeft, W * 0.25f},
                 {Key::RightShift, W * 0.75f}, {Key::Slash, W * 0.75f},   {Key::Space, W * 0.75f},
                 {Key::Return, W * 0.75f},     {Key::PadRight, W * 0.75f}};
    // The keys share one Input, so each round has to end with the key up and its touch gone.
    // Otherwise the next key would get id 1 and the count of 1 would fail.
    for (const Case& c : cases) {
        Input::KeyDown(c.key);
        Input::BeginFrame(W, H);
        ASSERT_EQ(Input::TouchCount(), 1) << static_cast<int>(c.key);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).x, c.x);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).y, H * 0.5f);
        Input::KeyDown(c.key);  // a repeat changes nothing
        Input::BeginFrame(W, H);
        EXPECT_EQ(Phases(), "0:stationary ");
        Input::KeyUp(c.key);
        Input::BeginFrame(W, H);
        EXPECT_EQ(Phases(), "0:ended ");
        // An ended touch is reported for one frame, and the next one drops it.
        Input::BeginFrame(W, H);
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

TEST_F(InputTest, NudgeKeysQueueAStrongAccelerationAndBackKeysGoDownOnce) {
    for (Key key : {Key::N, Key::PadNudge}) {
        Input::KeyDown(key);
        Input::BeginFrame(W, H);
        ASSERT_EQ(Input::AccelerationEvents().size(), 1u);
        const AccelerationEvent& a = Input::AccelerationEvents()[0];
        // Compares squared lengths, which avoids a root: 3.0625 is 1.75 squared, so the reading
        // must be longer than 1.75 whatever its direction.
        EXPECT_GT(a.x * a.x + a.y * a.y + a.z * a.z, 3.0625f) << "above the game's shake threshold";
        EXPECT_EQ(Input::TouchCount(), 0);
        // The key is still held here, so an empty list shows that the reading comes from the press
        // and not from the held state.
        Input::BeginFrame(W, H);
        EXPECT_TRUE(Input::AccelerationEvents().empty()) << "one reading per press";
        Input::KeyUp(key);
    }
    for (Key key : {Key::Escape, Key::PadBack, Key::DeviceBack}) {
        Input::KeyDown(key);
        Input::BeginFrame(W, H);
        EXPECT_TRUE(Input::BackKeyDown());
        EXPECT_TRUE(Input::GetKey(key));
        Input::BeginFrame(W, H);
        EXPECT_FALSE(Input::BackKeyDown()) << "held is not down again";
        // The release gets no frame of its own: it falls in the same frame as the next key's
        // press, and that press must still count as a new back key going down.
        Input::KeyUp(key);
    }
}

TEST_F(InputTest, SdlEventsGoThroughTheMapping) {
    // Builds a keyboard event with just the fields set here, the rest zero, and hands it straight
    // to the translator, so the test needs no window and no SDL event queue.
    auto key = [](Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        SdlInputTranslator::Handle(e, W / 2, H / 2, W, H);  // a high-DPI window: 2 pixels per unit
    };
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled. A
        // motion carries the mask of buttons held during it, a press or release the one button
        // that changed.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        }
        SdlInputTranslator::Handle(e, W / 2, H / 2, W, H);
    };
    // The window is 400 by 300 units for 800 by 600 pixels, so (100, 50) becomes (200, 100)
    // counted from the top, and y = 600 - 100 = 500 counted from the bottom.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    // Comes after the mouse press, so the mouse's touch is number 0 and the key's is number 1 in
    // the checks below.
    key(SDL_KEYDOWN, SDLK_RSHIFT);
    Input::BeginFrame(W, H);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).x, 200) << "window units scale to pixels";
    EXPECT_FLOAT_EQ(Input::GetTouch(0).y, H - 100) << "y counts up from the bottom";
    EXPECT_FLOAT_EQ(Input::GetTouch(1).x, W * 0.75f);
    mouse(SDL_MOUSEMOTION, 120, 50);
    // The move and the release fall in one frame. The touch can report one phase only, and the end
    // wins over the move.
    mouse(SDL_MOUSEBUTTONUP, 120, 50);
    key(SDL_KEYUP, SDLK_RSHIFT);
    // Escape is a back key and no touch, so the phases below list just the two touches that end.
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    Input::BeginFrame(W, H);
    EXPECT_EQ(Phases(), "0:ended 1:ended ");
    EXPECT_TRUE(Input::BackKeyDown());

    // SDL gives finger positions as fractions of the window from its top left, so the
    // units-to-pixels factor plays no part: x = 0.25 * 800 = 200, and y = 600 - 0.25 * 600 = 450.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 12345;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    // The finger goes down while the frame's view still holds the two ended touches. Their ids
    // already count as free, so it gets 0.
    SdlInputTranslator::Handle(finger, W / 2, H / 2, W, H);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInputTranslator::Handle(focus, W / 2, H / 2, W, H);
    Input::BeginFrame(W, H);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "the first free id, not SDL's";
    EXPECT_FLOAT_EQ(Input::GetTouch(0).x, W * 0.25f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).y, H * 0.75f);
    // One entry for each change in the frame, false meaning focus lost. HasFocus gives the state
    // after them.
    EXPECT_EQ(Input::FocusChanges(), std::vector<bool>{false});
    EXPECT_FALSE(Input::HasFocus());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit request is kept by Platform. Clearing it first proves that the event sets it, and
    // clearing it afterwards keeps it from reaching later tests.
    Platform::ResetQuit();
    SdlInputTranslator::Handle(quit, W / 2, H / 2, W, H);
    EXPECT_TRUE(Platform::QuitRequested());
    Platform::ResetQuit();
}

TEST_F(InputTest, GamepadButtonsAndTriggersMapToHalvesNudgeAndBack) {
    // Sends a button event from the same pad id as the trigger events below. Window and pixel
    // sizes are equal here, since a pad's input has no position to scale.
    auto button = [](Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 7;
        e.cbutton.button = which;
        SdlInputTranslator::Handle(e, W, H, W, H);
    };
    auto trigger = [](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 7;
        e.caxis.axis = axis;
        e.caxis.value = value;
        SdlInputTranslator::Handle(e, W, H, W, H);
    };
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    // A trigger reports a level from 0 to 32767, and pressing and releasing have different
    // thresholds so that a level near one of them cannot flicker. Here 30000 presses, 12000 keeps
    // it held and 1000 releases.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    Input::BeginFrame(W, H);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).x, W * 0.25f);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).x, W * 0.75f);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);  // between the thresholds: still held
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    Input::BeginFrame(W, H);
    // The trigger's touch keeps id 1 after the shoulder's touch ends; ids do not move up to fill a
    // gap.
    EXPECT_EQ(Phases(), "0:ended 1:stationary ");
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000);
    // A nudges and B goes back. Neither adds a touch, so only the trigger's end appears in the
    // phases.
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_B, true);
    Input::BeginFrame(W, H);
    EXPECT_EQ(Phases(), "1:ended ");
    EXPECT_EQ(Input::AccelerationEvents().size(), 1u);
    EXPECT_TRUE(Input::BackKeyDown());
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_B, false);
}

TEST_F(InputTest, ArrowsDpadAndStickGiveTheMenuDirectionsAndRecordingsNameEveryKey) {
    auto key = [](Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        SdlInputTranslator::Handle(e, W, H, W, H);
    };
    auto button = [](Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 3;
        e.cbutton.button = which;
        SdlInputTranslator::Handle(e, W, H, W, H);
    };
    // For SDL's sticks, negative is left and up, positive is right and down.
    auto stick = [](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = axis;
        e.caxis.value = value;
        SdlInputTranslator::Handle(e, W, H, W, H);
    };
    const struct {
        SDL_Keycode code;
        Key key;
    } arrows[] = {
        {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}};
    for (const auto& arrow : arrows) {
        // One arrow at a time, released before the next, so each press is seen from a state with
        // no direction held.
        key(SDL_KEYDOWN, arrow.code);
        Input::BeginFrame(W, H);
        EXPECT_TRUE(Input::GetKeyDown(arrow.key)) << InputRecording::KeyName(arrow.key);
        EXPECT_EQ(Input::TouchCount(), 0) << "no half of the screen";
        key(SDL_KEYUP, arrow.code);
        Input::BeginFrame(W, H);
        EXPECT_FALSE(Input::GetKey(arrow.key));
    }

    // The D-pad and the stick share a direction: it is held while either holds it.
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Input::BeginFrame(W, H);
    EXPECT_TRUE(Input::GetKeyDown(Key::DpadDown));
    // Pushed before the D-pad is let go, so the direction has a holder throughout. The key stays
    // down without a new press, and a menu would move one step, not two.
    stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // down as well: no second press
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    Input::BeginFrame(W, H);
    EXPECT_FALSE(Input::GetKeyDown(Key::DpadDown));
    EXPECT_TRUE(Input::GetKey(Key::DpadDown));
    stick(SDL_CONTROLLER_AXIS_LEFTY, 15000);  // between the thresholds: still held
    Input::BeginFrame(W, H);
    EXPECT_TRUE(Input::GetKey(Key::DpadDown));
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    // The lowest value a Sint16 can hold. Its magnitude, 32768, does not fit in a Sint16, so this
    // is the edge case for code that compares magnitudes.
    stick(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Input::BeginFrame(W, H);
    EXPECT_FALSE(Input::GetKey(Key::DpadDown));
    EXPECT_TRUE(Input::GetKeyDown(Key::DpadLeft));
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Two directions in one frame are separate keys, and each reports its own press.
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Input::BeginFrame(W, H);
    EXPECT_FALSE(Input::GetKey(Key::DpadLeft));
    EXPECT_TRUE(Input::GetKeyDown(Key::DpadUp));
    EXPECT_TRUE(Input::GetKeyDown(Key::DpadRight));
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);

    // Every key has a name of its own that reads back as that key, so recordings replay it.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        // Count is no real key, so a lookup that fails to write its result cannot pass by chance.
        // The && below runs the lookup first and compares the result only if it succeeded.
        Key read = Key::Count;
        const char* name = InputRecording::KeyName(static_cast<Key>(i));
        EXPECT_TRUE(InputRecording::KeyFromName(name, read) && read == static_cast<Key>(i)) << name;
    }
}

}  // namespace
