#pragma once
// A small round + or − button carried by a menu value field (volumes, quality, resolution, frame
// rate). It goes in and out with its menu button; a tap plays its click animation, which reports to
// the controller (Game::ButtonPressed).

#include <cstdint>

#include "hud/HudComponent.h"

namespace engine {
class Animator;
}

class RoundButton : public HudComponent {
public:
    enum ID : std::int32_t {
        UNDEFINED = 0,
        MUSIC_VOLUME_UP = 1,
        MUSIC_VOLUME_DOWN = 2,
        SFX_VOLUME_UP = 3,
        SFX_VOLUME_DOWN = 4,
        GRAPHICS_QUALITY_UP = 5,
        GRAPHICS_QUALITY_DOWN = 6,
        GRAPHICS_RESOLUTION_UP = 7,
        GRAPHICS_RESOLUTION_DOWN = 8,
        GRAPHICS_FRAME_RATE_UP = 9,
        GRAPHICS_FRAME_RATE_DOWN = 10,
    };
    static int PARAM_STATE;  ///< hash of "state"
    static int PARAM_CLICK;  ///< hash of "click"

    ID id = UNDEFINED;                     ///< scene
    engine::Animator* animator = nullptr;  ///< on the widget's own object

    /// Starts out of view with its animator.
    void Awake() override;
    /// Neither touches the HUD's visible list.
    void GoIn() override;
    void GoOut() override;
    bool PointerReleased(const engine::RaycastHit& hit) override;
    /// Called by the click animation.
    void FirePressedEvents();
};
