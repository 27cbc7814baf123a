/*
 * Paints text into textures for the whole HUD with one camera, one main text mesh and eight
 * outline copies. RenderText only queues a request; ManagedUpdate takes at most one per call,
 * because all requests share the same meshes and camera. RenderNext sets up every shared property
 * it depends on, so nothing carries over from the item before. What was painted is remembered per
 * colour texture for PaintedText.
 */
#include "hud/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/RichText.h"
#include "engine/text/TextMesh.h"

TextRenderer* TextRenderer::instance = nullptr;

namespace {
constexpr float OUTLINE_OFFSET = 0.05f;  // renderer units at outline 1
constexpr float NO_OUTLINE = 0.001f;
}  // namespace

TextRenderer::TextRenderer() {
    instance = this;
}

TextRenderer::~TextRenderer() {
    // A newer renderer may have taken over instance, and destroying an older one must not clear
    // it.
    if (instance == this) {
        instance = nullptr;
    }
}

void TextRenderer::Start() {
    const engine::Object& self = GetObject();
    eye = &self.FindRequired("camera").RequireComponent<engine::Camera>();
    auto mesh = [&self](const char* name) {
        return &self.FindRequired(name).RequireComponent<engine::TextMesh>();
    };
    textMesh = mesh("text");
    textOutlineMeshTL = mesh("textOutlineTL");
    textOutlineMeshTM = mesh("textOutlineTM");
    textOutlineMeshTR = mesh("textOutlineTR");
    textOutlineMeshCL = mesh("textOutlineCL");
    textOutlineMeshCR = mesh("textOutlineCR");
    textOutlineMeshBL = mesh("textOutlineBL");
    textOutlineMeshBM = mesh("textOutlineBM");
    textOutlineMeshBR = mesh("textOutlineBR");
    textMeshRenderer = &textMesh->GetObject().RequireComponent<engine::MeshRenderer>();
    eye->enabled = false;
}

std::array<engine::TextMesh*, 8> TextRenderer::Outlines() const {
    return {textOutlineMeshTL, textOutlineMeshTM, textOutlineMeshTR, textOutlineMeshCL,
            textOutlineMeshCR, textOutlineMeshBL, textOutlineMeshBM, textOutlineMeshBR};
}

void TextRenderer::RenderText(const std::shared_ptr<engine::RenderTexture>& texture, const std::string& text,
                              const engine::Color& bc, const engine::Color& tc, const engine::Color& oc,
                              float outline) {
    // A texture has at most one request waiting. A newer one overwrites it in place, so it keeps
    // its turn in the queue and outdated text is not painted.
    for (RenderItem& item : list) {
        if (item.texture == texture) {
            item.text = text;
            item.bc = bc;
            item.tc = tc;
            item.oc = oc;
            item.outline = outline;
            return;
        }
    }
    list.push_back(RenderItem{texture, text, bc, tc, oc, outline});
}

void TextRenderer::ManagedUpdate() {
    if (list.empty()) {
        return;
    }
    // The countdown runs only while requests are waiting, since an empty list returns earlier.
    if (pauseFrames > 0) {
        --pauseFrames;
        return;
    }
    RenderNext();
}

int TextRenderer::FontSizeFor(int textureHeight) {
    // The main text's em is half the view's height; glyphs are made in steps of 8 pixels.
    const int size = static_cast<int>(std::lround(static_cast<float>(textureHeight) * 0.5f / 8.0f)) * 8;
    return std::clamp(size, 16, 64);
}

void TextRenderer::RenderNext() {
    if (list.empty() || eye == nullptr) {
        return;
    }
    // The entry is moved from here but stays in the list until the pop at the end, so its contents
    // must not be used in between.
    RenderItem item = std::move(list.front());
    engine::Transform& transform = GetTransform();
    // The scale left by the previous item has to go before the bounds are measured, or it would
    // distort the fit.
    transform.SetLocalScale(engine::Vector3(1.0f));
    const int fontSize = item.texture ? FontSizeFor(item.texture->Height()) : textMesh->fontSize;
    textMesh->fontSize = fontSize;
    textMesh->MarkDirty();
    textMesh->text = item.text;
    textMesh->color = item.tc;
    textMesh->Refresh();
    eye->SetTargetTexture(item.texture);
    eye->backgroundColor = item.bc;

    // Shrink text that overhangs the view so its wider side meets the texture's edge.
    const engine::Bounds bounds = textMeshRenderer->WorldBounds();
    const engine::Vector3 corner = eye->WorldToViewportPoint(bounds.center + bounds.extents);
    // Viewport coordinates run from 0 to 1 with the middle at 0.5. A corner at 1.5 lies 1.0 from
    // the middle, and 0.5 / 1.0 halves the text so that the corner lands on 1. Only the upper
    // right corner is tested, which relies on the text being centred in the view.
    const float sx = corner.x > 1.0f ? 0.5f / (corner.x - 0.5f) : 1.0f;
    const float sy = corner.y > 1.0f ? 0.5f / (corner.y - 0.5f) : 1.0f;
    // One factor for both axes keeps the letters' proportions.
    const float s = std::min(sx, sy);
    if (s < 1.0f) {
        transform.SetLocalScale(engine::Vector3(s, s, 1.0f));
    }

    const auto outlines = Outlines();
    if (item.outline > NO_OUTLINE) {
        // The score's outline of 0.25 shifts each copy by 0.25 * 0.05 = 0.0125 units.
        const float o = std::clamp(item.outline, 0.0f, 1.0f) * OUTLINE_OFFSET;
        const std::string plain = engine::RichText::Strip(item.text);
        // The offsets are in the same order as Outlines(), from top left to bottom right; changing
        // one means changing the other.
        const engine::Vector3 offsets[8] = {{-o, o, 0}, {0, o, 0},   {o, o, 0},  {-o, 0, 0},
                                            {o, 0, 0},  {-o, -o, 0}, {0, -o, 0}, {o, -o, 0}};
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            engine::TextMesh* copy = outlines[i];
            if (!copy->GetObject().ActiveSelf()) {
                copy->GetObject().SetActive(true);
            }
            copy->fontSize = fontSize;
            copy->MarkDirty();
            copy->text = plain;  // colour tags would colour the outline too
            copy->color = item.oc;
            copy->Refresh();
            copy->GetTransform().SetLocalPosition(offsets[i]);
        }
    } else {
        // Copies left active by an outlined item would otherwise be filmed into this texture as
        // well.
        for (engine::TextMesh* copy : outlines) {
            if (copy->GetObject().ActiveSelf()) {
                copy->GetObject().SetActive(false);
            }
        }
    }
    eye->Render();
    ++paints;
    if (item.texture) {
        // The key is a bare address that a later texture could reuse, so the entry also tracks the
        // texture's lifetime and PaintedText ignores it once that has expired.
        painted[item.texture->ColorTexture().get()] = Painted{item.texture, item.text};
    }
    list.pop_front();
}

std::string TextRenderer::PaintedText(const engine::Texture* colour) const {
    auto found = painted.find(colour);
    if (found == painted.end() || found->second.texture.expired()) {
        return std::string();
    }
    return found->second.text;
}
