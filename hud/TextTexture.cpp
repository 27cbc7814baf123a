/*
 * Sizes a new render texture from a renderer's mesh bounds and world scale, and makes the
 * renderer's first material show it.
 */
#include "hud/TextTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

std::shared_ptr<engine::RenderTexture> MakeTextTexture(engine::MeshRenderer& renderer, float pixelsPerUnit,
                                                       float maxWidth) {
    const engine::Bounds bounds = renderer.Mesh() ? renderer.Mesh()->ComputeBounds() : engine::Bounds{};
    const engine::Vector3 scale = renderer.GetTransform().LossyScale();
    // Extents are half sizes, hence the doubling, and a mirrored object's negative scale must not
    // give a negative size.
    float width = std::max(bounds.extents.x * 2.0f * std::abs(scale.x), 0.01f) * pixelsPerUnit;
    float height = std::max(bounds.extents.y * 2.0f * std::abs(scale.y), 0.01f) * pixelsPerUnit;
    // Both sides shrink by one factor: 2048 by 512 with a limit of 1024 becomes 1024 by 256.
    // Height goes first because it needs the old width.
    if (width > maxWidth) {
        height *= maxWidth / width;
        width = maxWidth;
    }
    auto texture =
        std::make_shared<engine::RenderTexture>(std::max(8, static_cast<int>(std::lround(width))),
                                                std::max(8, static_cast<int>(std::lround(height))), 16);
    engine::Material& material = renderer.OwnMaterial(0);
    material.shader = engine::ShaderKind::Unlit;
    material.transparent = true;
    material.twoSided = true;
    material.SetColor("_Color", engine::Color(1.0f));
    material.SetMainTexture(texture->ColorTexture());
    return texture;
}
