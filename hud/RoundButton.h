#pragma once
// A small round + or − button carried by a menu value field (volumes, quality, resolution, frame
// rate). It goes in and out with its menu button; a tap plays its click animation, which reports to
// the controller (Game::ButtonPressed).

#include <cstdint>

#include "hud/AnimatedWidget.h"

class RoundButton : public AnimatedWidget {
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
    static int PARAM_CLICK;  ///< hash of "click"

    ID id = UNDEFINED;  ///< scene

    /// Comes in ("state" 1) without touching the HUD's visible list; going out ("state" 2) does not
    /// touch it either.
    void GoIn() override;
    bool PointerReleased(const engine::RaycastHit& hit) override;
    /// Called by the click animation.
    void FirePressedEvents();
};
