#pragma once
// Base of every HUD widget (buttons, titles, logos, ball icons, the display, text boxes). The HUD and
// the controller drive widgets only through these operations; each widget class overrides what it
// needs. It also gives widgets their own text texture (what the text renderer paints into and the
// widget's mesh shows) and tells reports what a widget shows.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class RenderTexture;
}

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

    /// The text the widget shows as the player reads it (markup removed); "" for none. By default
    /// the text last painted into the widget's own texture.
    virtual std::string ShownText() const;
    /// Whether the widget's meshes are drawn (it has come in and not gone out).
    bool MeshesShown() const;

    /// The widget's own render texture, shown by its mesh through an unlit, blended material of its
    /// own; made on first call at pixelsPerUnit of the mesh's front face (at most 1024 wide).
    const std::shared_ptr<engine::RenderTexture>& TextTexture(float pixelsPerUnit = 256.0f);

    /// Shows or hides the meshes of the widget's object and its children, and with them the colliders
    /// that make it touchable. A widget starts out (hidden); its animator's clips call this at their
    /// start and at the end of a go-out.
    void ShowMeshes(bool shown);

private:
    std::shared_ptr<engine::RenderTexture> textTexture;
};
