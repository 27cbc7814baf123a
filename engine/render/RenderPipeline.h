#pragma once
// Draws one camera's view: clears its target, then every opaque sub-mesh near to far (so hidden
// fragments fail the depth test before they are shaded), then the transparent ones far to near, lit by
// the given lights and the ambient colour. Items outside the view are skipped, and back faces are
// culled unless a material is two-sided. Cameras call it; it knows no scene objects.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ClearFlags.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class RenderPipeline {
public:
    /// Where and how a camera looks.
    struct View {
        glm::mat4 view{1.0f};                   ///< world to camera
        glm::mat4 projection{1.0f};             ///< camera to clip space
        glm::vec3 position{0.0f};               ///< camera position in the world, scene units
        RenderTexture* target = nullptr;        ///< none: the screen
        int screenWidth = 0, screenHeight = 0;  ///< screen size in pixels (when target is none)
        ClearFlags clear = ClearFlags::SolidColor;
        glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    };
    /// One renderer's mesh, placement and materials (one per sub-mesh; the last repeats).
    struct Item {
        const MeshData* mesh = nullptr;
        GpuMesh* gpu = nullptr;  ///< the renderer's GPU copy of mesh
        glm::mat4 model{1.0f};
        const std::vector<std::shared_ptr<Material>>* materials = nullptr;
        const MaterialPropertyBlock* overrides = nullptr;  ///< may be none
        glm::vec3 center{0.0f};  ///< centre of a sphere around the mesh in the world, scene units
        float radius = -1;       ///< that sphere's radius; negative: unknown (never culled)
        float casterRadius = 0;  ///< > 0: casts a round shadow of this radius around center (the ball)
    };
    /// A light in world space.
    struct Light {
        bool directional = true;
        glm::vec3 position{0.0f};       ///< point lights, scene units
        glm::vec3 direction{0, -1, 0};  ///< directional lights: where the light travels (unit)
        glm::vec3 color{1.0f};          ///< colour times intensity
        float range = 10;               ///< point lights: distance at which the light fades out, units
    };

    /// Draws the items as the view sees them; false when there is no GL context (headless).
    static bool Draw(const View& view, const std::vector<Item>& items, const std::vector<Light>& lights,
                     const glm::vec4& ambient);
    /// Clears the screen to black (before the cameras draw, so no stale frame shows where none draws).
    static void ClearScreen(int width, int height);
    /// Sub-mesh draw calls issued since start (benchmarks).
    static long long DrawCalls();
};

}  // namespace engine
