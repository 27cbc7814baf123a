#pragma once
// A 2D RGBA texture: from an image file (stb_image), from pixels, or the colour of a render texture.
// The GL texture is made on first use while a context exists, so headless runs never touch GL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    /// The image at an asset-relative or absolute path, cached; none (with an error line) on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// A texture from rows of RGBA bytes, bottom row first.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// A 1x1 white texture (what materials without a main texture sample).
    static std::shared_ptr<Texture> White();

    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Width in pixels.
    int Width() const { return width; }
    /// Height in pixels.
    int Height() const { return height; }
    /// Replaces the pixels (uploaded again on next use).
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
    /// The GL texture, uploaded when needed (halved until no side exceeds the quality level's largest
    /// texture side); 0 without a context.
    unsigned Handle();
    /// Width of what was last uploaded, pixels (0 before).
    int UploadedWidth() const { return uploadedWidth; }
    /// Makes this the colour of a render texture: it samples that GL texture (owned by the render texture).
    void SetExternal(unsigned handle, int newWidth, int newHeight, int generation);
    /// True while this is a render texture's colour (one level, filtered, edges clamped).
    bool IsExternal() const { return external; }

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    unsigned handle = 0;
    int generation = -1;
    bool dirty = true;
    bool external = false;
    int qualityGeneration = -1;  // of the quality level at the last upload
    int uploadedWidth = 0;
};

}  // namespace engine
