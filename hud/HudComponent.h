#pragma once
// Base of every HUD widget (buttons, titles, logos, ball icons, the display, text boxes). The HUD and
// the controller drive widgets only through these operations; each widget class overrides what it needs.

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

class HudComponent : public engine::Component {
public:
    /// A finger touched down on the widget; the result is not used by the HUD.
    virtual bool PointerPressed(const engine::RaycastHit& hit) {
        (void)hit;
        return false;
    }
    /// The holding finger moved; hit may be a miss or another object.
    virtual bool PointerDragged(const engine::RaycastHit& hit) {
        (void)hit;
        return false;
    }
    /// The holding finger was lifted; true when the widget acted (the HUD then plays its click).
    virtual bool PointerReleased(const engine::RaycastHit& hit) {
        (void)hit;
        return false;
    }
    virtual void SetVisible(bool v) { (void)v; }
    virtual bool IsVisible() { return true; }
    virtual void GoIn() {}
    virtual void GoOut() {}

    /// Whether the widget's meshes are drawn (it has come in and not gone out).
    bool MeshesShown() const;

protected:
    /// Shows or hides the meshes of the widget's object and its children: the end poses of the
    /// widget's go-in and go-out (a widget starts out).
    void ShowMeshes(bool shown) const;
};
