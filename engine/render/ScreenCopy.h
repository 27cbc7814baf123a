#pragma once
// A view whose only draw is one opaque quad, unlit and untinted, that lays a render texture's picture
// over the whole screen edge to edge (the screen camera showing the main camera's off-screen image) is
// a copy of that picture. The render pipeline asks ScreenCopy whether a view is such a copy and, if so,
// has it copied with a framebuffer blit, which on a software renderer costs a fraction of shading the
// quad's pixels (no depth test, no shader, one tight loop per row).

#include <glm/glm.hpp>

#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

namespace engine {

class ScreenCopy {
public:
    /// True when sub-mesh subMesh of item (drawn with viewProjection, its faces culled unless
    /// twoSided) is a quad whose texture corners meet the view's corners within half a pixel of a
    /// width x height view, so that it covers every pixel of the view once.
    static bool CoversView(const glm::mat4& viewProjection, const RenderPipeline::Item& item, int subMesh,
                           bool twoSided, int width, int height);
    /// Copies picture (a render texture's colour) over the whole screen (the default framebuffer,
    /// width x height pixels), filtered or nearest pixel; false when the screen cannot take a blit
    /// (multi-sampled, or the context's first blit failed) and nothing was done.
    static bool Blit(Texture& picture, int width, int height, bool filtered);
};

}  // namespace engine
