#pragma once
// The keyboard and gamepad focus of the menus and dialogs. While a menu or dialog is shown (never in
// play, the countdowns or the cut scenes) the arrow keys, the D-pad and the left stick move it among
// the buttons shown and tappable, in their order on the screen (up and down by rows, left and right
// within a row, both wrapping; a held direction repeats), and Space, Return or gamepad A press the
// focused button the way a tap does. It shows with the first of those keys, starts on the top button
// of the menu shown, follows the menus as they come and go, and hides with the next pointer tap, so
// touch and mouse players never see it. The focused button glows through its own material (an
// emission override on its renderer). Owned by the HUD and driven by Hud::GetInput once a frame.

#include <vector>

#include "engine/math/Types.h"

class Hud;
class HudComponent;
namespace engine {
class Object;
}

class MenuFocus {
public:
    /// The glow added to the focused button's look, linear RGB 0..1.
    static const engine::Color GLOW;
    /// Two buttons share a row when their centres lie closer than this share of the screen's height.
    static constexpr float ROW_TOLERANCE = 0.025f;
    /// A held direction steps on after REPEAT_DELAY, then every REPEAT_INTERVAL, s.
    static constexpr float REPEAT_DELAY = 0.4f;
    static constexpr float REPEAT_INTERVAL = 0.15f;
    enum class Move { None, Up, Down, Left, Right };

    MenuFocus() = default;
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;
    ~MenuFocus();

    /// One frame: a pointer tap hides the focus, the focus follows the buttons shown, and when keys is
    /// set the frame's menu keys move or press it. True when a key pressed a button (the HUD then
    /// takes the frame's input).
    bool Update(Hud& hud, bool keys);
    /// The button focused and drawn so; none while the focus is hidden or no menu is shown.
    engine::Object* Focused() const { return shown ? focused : nullptr; }
    /// Whether the player moves the focus with keys (it shows whenever a menu is up).
    bool InUse() const { return shown; }

private:
    struct Target {
        engine::Object* object = nullptr;
        HudComponent* widget = nullptr;  ///< none for the nickname dialog's own buttons
        float x = 0, y = 0;              ///< screen pixels of the centre, y up
    };

    std::vector<Target> Targets(Hud& hud) const;
    static const Target* Find(const std::vector<Target>& targets, const engine::Object* object);
    static const Target* Top(const std::vector<Target>& targets, float tolerance);
    static const Target* Next(const std::vector<Target>& targets, const Target& from, Move move,
                              float tolerance);
    static void Press(Hud& hud, const Target& target);
    void Draw(engine::Object* object);

    bool shown = false;
    engine::Object* focused = nullptr;
    engine::Object* lit = nullptr;  ///< the object whose renderer carries the glow now
    Move repeatMove = Move::None;   ///< the held direction that repeats
    float repeatTimer = 0;          ///< s until its next step
};
