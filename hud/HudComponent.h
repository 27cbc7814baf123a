#pragma once
// Base of every HUD widget (buttons, titles, logos, ball icons, the display, text boxes). The HUD and
// the controller drive widgets only through these operations; each widget class overrides what it needs.

#include "engine/core/Component.h"

class HudComponent : public engine::Component {
public:
    virtual void SetVisible(bool v) { (void)v; }
    virtual bool IsVisible() { return true; }
    virtual void GoIn() {}
    virtual void GoOut() {}
};
