/*
 * Keeps an image in memory and mirrors it to a GL texture on demand. SetPixels only stores the
 * bytes and marks them dirty; Handle uploads them when they are dirty, when the context has been
 * replaced or when the quality settings have changed. The pixels stay in memory after an upload so
 * that it can be repeated. An external texture instead borrows a GL name, which is neither
 * uploaded to nor deleted here.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/QualitySettings.h"

namespace engine {
namespace {

// Halves an RGBA image (2x2 box filter; an odd last row or column is dropped).
std::vector<std::uint8_t> Halved(const std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // A side never drops below 1, so 5x1 becomes 2x1.
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto at = [&](int x, int y, int c) {
        // Clamping matters when a side is 1: the missing second row or column repeats the first,
        // so the average stays correct.
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    static_cast<std::size_t>(c)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11.
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    // Written back only after the loops, because at() reads the old size through these references.
    width = w;
    height = h;
    return out;
}

// Keyed by resolved path. The map shares ownership, so a loaded image stays in memory even when no
// caller holds it.
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::string full = AssetDirectory::Resolve(path);
    if (auto found = Cache().find(full); found != Cache().end()) {
        return found->second;
    }
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load(full.c_str(), &w, &h, &channels, 4);
    // A failure is not cached, so the next call tries the file again.
    if (!data) {
        Log::Error("texture not loaded: " + full + ": " + stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(data,
                                   data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    auto texture = FromPixels(w, h, std::move(rgba));
    Cache()[full] = texture;
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(width, height, std::move(rgba));
    return texture;
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = FromPixels(1, 1, {255, 255, 255, 255});
    return white;
}

Texture::~Texture() {
    if (handle && !external && Window::ContextAlive(generation)) {
        glDeleteTextures(1, &handle);
    }
}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba) {
    width = newWidth;
    height = newHeight;
    pixels = std::move(rgba);
    // A short buffer is padded with opaque white and a long one is cut: 2x2 needs 16 bytes, so 12
    // given bytes leave the last pixel white.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    dirty = true;
    // The borrowed name is dropped, not deleted, since the render texture owns it; Handle then
    // generates a new one.
    if (external) {
        external = false;
        handle = 0;
    }
}

unsigned Texture::Handle() {
    if (external) {
        return Window::ContextAlive(generation) ? handle : 0;
    }
    if (!Window::Current()) {
        return 0;
    }
    // A name from another context means nothing in this one, so it is forgotten and a fresh upload
    // is forced.
    if (generation != Window::ContextGeneration()) {
        handle = 0;
        dirty = true;
    }
    // The size limit may differ under the new settings; the existing GL name is reused for the new
    // upload.
    if (qualityGeneration != QualitySettings::Generation()) {
        dirty = true;
    }
    if (!dirty) {
        return handle;
    }
    if (!handle) {
        glGenTextures(1, &handle);
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int largest = QualitySettings::CurrentLevel().maxTextureSize;
    if (std::max(width, height) > largest) {
        int w = width, h = height;
        // The first pass reads pixels directly and leaves them at full size, so a later, higher
        // limit can upload more detail. With a limit of 1024, 4096x1024 goes to 2048x512 and then
        // 1024x256.
        std::vector<std::uint8_t> smaller = Halved(pixels, w, h);
        while (std::max(w, h) > largest) {
            smaller = Halved(smaller, w, h);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.data());
        uploadedWidth = w;
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        uploadedWidth = width;
    }
    qualityGeneration = QualitySettings::Generation();
    // Must follow the upload, as it builds the smaller levels from level 0; the mipmapped
    // minifying filter needs the full chain.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    generation = Window::ContextGeneration();
    dirty = false;
    return handle;
}

void Texture::SetExternal(unsigned newHandle, int newWidth, int newHeight, int newGeneration) {
    // Frees this texture's own GL name before the handle and generation are overwritten. A
    // borrowed name is simply replaced.
    if (handle && !external && Window::ContextAlive(generation)) {
        glDeleteTextures(1, &handle);
    }
    handle = newHandle;
    width = newWidth;
    height = newHeight;
    generation = newGeneration;
    external = true;
    pixels.clear();
    dirty = false;
}

}  // namespace engine
