#pragma once
// Saves what was rendered as a PNG file (stb_image_write): the screen after a frame, or a render texture.
// The app's --screenshot flag and the rendering tests use it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RenderTexture;

class Screenshot {
public:
    /// Reads the screen's last drawn frame (width x height pixels) into rgba, bottom row first.
    static bool ReadScreen(int width, int height, std::vector<std::uint8_t>& rgba);
    /// Saves the screen's last drawn frame; false with an error line on failure.
    static bool SaveScreen(const std::string& path, int width, int height);
    /// Saves a render texture's colour.
    static bool SaveRenderTexture(RenderTexture& texture, const std::string& path);
    /// Saves RGBA pixels given bottom row first (as GL reads them) as a PNG, top row first.
    static bool SavePixels(const std::vector<std::uint8_t>& rgba, int width, int height,
                           const std::string& path);
};

}  // namespace engine
