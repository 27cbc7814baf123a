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

protected:
    /// Shows or hides the meshes of the widget's object and its children: the end poses of the
    /// widget's go-in and go-out (a widget starts out).
    void ShowMeshes(bool shown) const;
};
