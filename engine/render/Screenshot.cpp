/*
 * Turns rendered pixels into PNG files. Both save methods fill an RGBA byte buffer, one from the
 * default framebuffer and the other from a render texture, then hand it to SavePixels, which
 * checks its size, flips the rows and writes the file.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderTexture.h"

namespace engine {

bool Screenshot::ReadScreen(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!Window::Current() || width <= 0 || height <= 0) {
        return false;
    }
    // The operands are widened before multiplying, so a large size cannot overflow int; 1920 x
    // 1080 gives 8,294,400 bytes.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows come back without padding, matching the width * 4 row length SavePixels works with.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

bool Screenshot::SaveScreen(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> rgba;
    if (!ReadScreen(width, height, rgba)) {
        Log::Error("screenshot not saved: no rendered screen for " + path);
        return false;
    }
    return SavePixels(rgba, width, height, path);
}

bool Screenshot::SaveRenderTexture(RenderTexture& texture, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    if (!texture.ReadPixels(rgba)) {
        Log::Error("screenshot not saved: render texture not created for " + path);
        return false;
    }
    return SavePixels(rgba, texture.Width(), texture.Height(), path);
}

bool Screenshot::SavePixels(const std::vector<std::uint8_t>& rgba, int width, int height,
                            const std::string& path) {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // A negative width makes row wrap to a huge value, but the sign tests come first, so it is
    // never used.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<std::size_t>(height)) {
        Log::Error("screenshot not saved: bad image size for " + path);
        return false;
    }
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    // With height 3, output rows 0, 1 and 2 take source rows 2, 1 and 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
            flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("screenshot not saved: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
