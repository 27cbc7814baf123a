#pragma once
// The one way text reaches the HUD: widgets queue paints of their own render textures with
// RenderText, and the renderer paints at most one queued request per frame (ManagedUpdate, driven by
// the controller's frame step as its last hook). A paint sets the text on a 3D text mesh and on eight
// copies shifted around it for the outline, shrinks the text to fit the texture, and renders its
// private camera once into the texture. Requests for a texture that is still waiting coalesce. It
// also remembers the text last painted into each texture, so reports can say what a widget shows.
// Main thread only.

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class MeshRenderer;
class RenderTexture;
class Texture;
class TextMesh;
}  // namespace engine

class TextRenderer : public engine::Component {
public:
    /// One waiting request; texture is also its key.
    struct RenderItem {
        std::shared_ptr<engine::RenderTexture> texture;
        std::string text;
        engine::Color bc{0.0f}, tc{1.0f}, oc{0.0f, 0.0f, 0.0f, 1.0f};
        float outline = 0;
    };

    /// The single renderer of the table scene.
    static TextRenderer* instance;

    engine::Camera* eye = nullptr;  ///< child "camera"; renders only when told to
    engine::TextMesh* textMesh = nullptr;
    engine::TextMesh *textOutlineMeshTL = nullptr, *textOutlineMeshTM = nullptr, *textOutlineMeshTR = nullptr,
                     *textOutlineMeshCL = nullptr, *textOutlineMeshCR = nullptr, *textOutlineMeshBL = nullptr,
                     *textOutlineMeshBM = nullptr, *textOutlineMeshBR = nullptr;
    engine::MeshRenderer* textMeshRenderer = nullptr;
    std::deque<RenderItem> list;  ///< waiting requests, oldest first
    /// Frames with waiting paints that still paint nothing.
    int pauseFrames = 0;

    TextRenderer();
    ~TextRenderer() override;

    void Start() override;

    /// Queues a paint of text into texture: background bc, text tc, outline oc of width outline
    /// (0..1; 0.001 or less: none). A waiting request for the same texture takes the new values.
    void RenderText(const std::shared_ptr<engine::RenderTexture>& texture, const std::string& text,
                    const engine::Color& bc, const engine::Color& tc, const engine::Color& oc, float outline);
    void PauseFrames(int count) { pauseFrames = count; }
    /// One frame of painting: at most one request.
    void ManagedUpdate();
    /// Paints the oldest request now (ManagedUpdate's step).
    void RenderNext();

    /// The text last painted into the texture that shows as colour (markup included); "" if none.
    std::string PaintedText(const engine::Texture* colour) const;
    /// Paints done since start (tests, benchmarks).
    long long Paints() const { return paints; }

private:
    std::array<engine::TextMesh*, 8> Outlines() const;
    /// Pixel size of the glyphs for a target height, so text is rasterised near the size it shows.
    static int FontSizeFor(int textureHeight);

    struct Painted {
        std::weak_ptr<engine::RenderTexture> texture;
        std::string text;
    };
    std::map<const engine::Texture*, Painted> painted;
    long long paints = 0;
};
