#pragma once
// A render texture of its own for a renderer's first material: sized from the mesh's front face at a
// given density, shown unlit and blended. Widgets, the score counter and the display's message slots
// paint their text into one each (two must never share one: the text renderer keys requests by it).

#include <memory>

namespace engine {
class MeshRenderer;
class RenderTexture;
}  // namespace engine

/// Makes the texture and gives the renderer its own material showing it; at most maxWidth pixels wide.
std::shared_ptr<engine::RenderTexture> MakeTextTexture(engine::MeshRenderer& renderer, float pixelsPerUnit,
                                                       float maxWidth = 1024.0f);
