#pragma once
// An off-screen colour target (8-bit RGBA) with a depth buffer and optional multi-sampling, which
// cameras render into and materials sample (through ColorTexture()). GL objects are made on first use.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture {
public:
    /// Size in pixels; depthBits 0, 16 or 24; antiAliasing samples per pixel (1 = none).
    RenderTexture(int width, int height, int depthBits = 16, int antiAliasing = 1);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    /// Width in pixels.
    int Width() const { return width; }
    /// Height in pixels.
    int Height() const { return height; }
    /// Bits of the depth buffer (0 = none).
    int DepthBits() const { return depthBits; }
    /// Samples per pixel asked for (1 = no anti-aliasing).
    int AntiAliasing() const { return antiAliasing; }
    /// Makes the GL objects if there are none; false when no context exists or GL refuses.
    bool Create();
    /// Whether the GL objects exist for the current context.
    bool IsCreated() const;
    /// Frees the GL objects (Create() makes them again).
    void Release();
    /// The texture that shows what was rendered (the resolved colour).
    const std::shared_ptr<Texture>& ColorTexture() const { return color; }

    /// Binds it as the draw target with a full viewport; false when it cannot be created.
    bool BeginRender();
    /// Finishes a render (resolves the samples into the colour texture).
    void EndRender();
    /// Binds the resolved colour as the draw target with a full viewport (drawing over a finished
    /// render, as bloom does); false when it cannot be created.
    bool BindResolved();
    /// Reads the colour into rgba (bottom row first); false without GL objects.
    bool ReadPixels(std::vector<std::uint8_t>& rgba);

private:
    int width, height, depthBits, antiAliasing;
    int generation = -1;
    unsigned colorTexture = 0, resolveFramebuffer = 0;
    unsigned sampleFramebuffer = 0, sampleColor = 0, depthBuffer = 0;
    std::shared_ptr<Texture> color = std::make_shared<Texture>();
};

}  // namespace engine
