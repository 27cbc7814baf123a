#include "engine/render/ScreenCopy.h"

#include <array>
#include <cmath>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

bool IsCorner(float value) {
    return std::abs(value) < 1e-4f || std::abs(value - 1.0f) < 1e-4f;
}

// Signed area in window space; our cameras mirror z, so front faces are wound clockwise (negative).
float Area(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// The read framebuffer the picture is attached to, made once per context.
struct Reader {
    int generation = -1;
    GLuint framebuffer = 0;
    unsigned attached = 0;
    bool screenRefuses = false;  // multi-sampled, or the first blit failed
    bool checked = false;        // the first copy's errors were looked at
};

Reader& TheReader() {
    static Reader reader;
    return reader;
}

}  // namespace

bool ScreenCopy::CoversView(const glm::mat4& viewProjection, const RenderPipeline::Item& item, int subMesh,
                            bool twoSided, int width, int height) {
    const MeshData& mesh = *item.mesh;
    if (mesh.positions.size() != 4 || mesh.uvs.size() != 4 || subMesh < 0 ||
        subMesh >= static_cast<int>(mesh.subMeshes.size()) || mesh.subMeshes[subMesh].size() != 6 ||
        width <= 0 || height <= 0) {
        return false;
    }
    const glm::mat4 toClip = viewProjection * item.model;
    std::array<glm::vec2, 4> window;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2& uv = mesh.uvs[i];
        const glm::vec4 clip = toClip * glm::vec4(mesh.positions[i], 1.0f);
        if (!IsCorner(uv.x) || !IsCorner(uv.y) || clip.w <= 0.0f) {
            return false;
        }
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // The corner with texture coordinate uv must land on the view's corner uv, within half a pixel.
        if (std::abs(ndc.x - (uv.x * 2.0f - 1.0f)) > 1.0f / static_cast<float>(width) ||
            std::abs(ndc.y - (uv.y * 2.0f - 1.0f)) > 1.0f / static_cast<float>(height) || ndc.z < -1.0f ||
            ndc.z > 1.0f) {
            return false;
        }
        window[i] = glm::vec2(ndc);
    }
    // Two triangles of the quad's corners split along one diagonal: each leaves out a different corner,
    // and the two left out lie opposite each other. Both must face the camera unless nothing is culled.
    const std::vector<std::uint32_t>& indices = mesh.subMeshes[subMesh];
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        const std::uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
        if (a > 3 || b > 3 || c > 3 || a == b || b == c || a == c) {
            return false;
        }
        const float area = Area(window[a], window[b], window[c]);
        if (area == 0.0f || (!twoSided && area > 0.0f)) {
            return false;
        }
        missing[t] = 6 - static_cast<int>(a + b + c);
    }
    const glm::vec2& first = mesh.uvs[static_cast<std::size_t>(missing[0])];
    const glm::vec2& second = mesh.uvs[static_cast<std::size_t>(missing[1])];
    return std::abs(first.x - second.x) > 0.5f && std::abs(first.y - second.y) > 0.5f;
}

bool ScreenCopy::Blit(Texture& picture, int width, int height, bool filtered) {
    const unsigned handle = picture.Handle();
    if (!handle || width <= 0 || height <= 0) {
        return false;
    }
    Reader& reader = TheReader();
    if (reader.generation != Window::ContextGeneration()) {
        // The old context took its framebuffer with it.
        reader = Reader();
        reader.generation = Window::ContextGeneration();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint sampleBuffers = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        reader.screenRefuses = sampleBuffers > 0;  // a blit may not draw into a multi-sampled screen
        glGenFramebuffers(1, &reader.framebuffer);
    }
    if (reader.screenRefuses || !reader.framebuffer) {
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, reader.framebuffer);
    // Attached on every copy: a texture made again may come back under a freed one's name.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
    if (reader.attached != handle) {
        reader.attached =
            glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? handle : 0;
        if (!reader.attached) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    for (int i = 0; i < 16 && !reader.checked && glGetError() != GL_NO_ERROR; ++i) {
        // errors of earlier calls, not the blit's
    }
    glBlitFramebuffer(0, 0, picture.Width(), picture.Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      filtered ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!reader.checked) {
        // A screen that refuses the blit (a format it cannot take) is drawn as a quad from then on.
        reader.checked = true;
        if (glGetError() != GL_NO_ERROR) {
            reader.screenRefuses = true;
            return false;
        }
    }
    return true;
}

}  // namespace engine
