/*
 * Renders go into a framebuffer backed by a colour texture, or into a multi-sampled one that
 * EndRender() copies down into that texture. BeginRender() and BindResolved() create the GL
 * objects on demand, so callers need not call Create() first, while ReadPixels() works only on
 * objects that already exist. The context generation stored at creation decides whether the GL
 * names still mean anything; after a context change they are dropped and made again.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

// Attaches to whichever framebuffer is bound, so the caller binds its target first. Above 16 bits
// gives a 24-bit format, anything else 16.
GLuint DepthRenderbuffer(int width, int height, int depthBits, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    GLenum format = depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer);
    return buffer;
}

}  // namespace

// Sizes and sample count are raised to at least 1, so 0 x -5 becomes 1 x 1. No GL call is made
// here, so no context is needed yet.
RenderTexture::RenderTexture(int widthIn, int heightIn, int depthBitsIn, int antiAliasingIn)
    : width(std::max(widthIn, 1)),
      height(std::max(heightIn, 1)),
      depthBits(depthBitsIn),
      antiAliasing(std::max(antiAliasingIn, 1)) {}

RenderTexture::~RenderTexture() {
    Release();
}

bool RenderTexture::IsCreated() const {
    return resolveFramebuffer && Window::ContextAlive(generation);
}

bool RenderTexture::Create() {
    if (IsCreated()) {
        return true;
    }
    if (!Window::Current()) {
        return false;
    }
    // Must run before generation is updated, or names from a lost context would be deleted in the
    // new one. It also zeroes sampleFramebuffer, which is set below only when multi-sampling and
    // would otherwise be bound stale.
    Release();
    generation = Window::ContextGeneration();
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4; AntiAliasing() still reports 8.
    int samples = std::min(antiAliasing, static_cast<int>(maxSamples));
    if (samples > 1) {
        glGenFramebuffers(1, &sampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, sampleFramebuffer);
        glGenRenderbuffers(1, &sampleColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sampleColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampleColor);
    }
    // The depth buffer joins the framebuffer bound last, the multi-sampled one if it exists, and
    // uses the same sample count because mixed counts make a framebuffer incomplete.
    if (depthBits > 0) {
        depthBuffer = DepthRenderbuffer(width, height, depthBits, samples);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("render texture not created: framebuffer incomplete at " + std::to_string(width) + "x" +
                   std::to_string(height));
        Release();
        return false;
    }
    color->SetExternal(colorTexture, width, height, generation);
    return true;
}

void RenderTexture::Release() {
    if (Window::ContextAlive(generation)) {
        if (sampleFramebuffer) {
            glDeleteFramebuffers(1, &sampleFramebuffer);
        }
        if (resolveFramebuffer) {
            glDeleteFramebuffers(1, &resolveFramebuffer);
        }
        if (sampleColor) {
            glDeleteRenderbuffers(1, &sampleColor);
        }
        if (depthBuffer) {
            glDeleteRenderbuffers(1, &depthBuffer);
        }
        if (colorTexture) {
            glDeleteTextures(1, &colorTexture);
        }
    }
    colorTexture = resolveFramebuffer = sampleFramebuffer = sampleColor = depthBuffer = 0;
    // Materials may still hold this shared texture, even after the destructor, so it is told that
    // the handle is gone.
    color->SetExternal(0, width, height, -1);
}

bool RenderTexture::BeginRender() {
    if (!Create()) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sampleFramebuffer ? sampleFramebuffer : resolveFramebuffer);
    glViewport(0, 0, width, height);
    return true;
}

bool RenderTexture::BindResolved() {
    if (!Create()) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    glViewport(0, 0, width, height);
    return true;
}

void RenderTexture::EndRender() {
    // Only colour is resolved, between equal rectangles as a multi-sample blit requires. Without
    // multi-sampling the drawing is already in the texture.
    if (sampleFramebuffer && IsCreated()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sampleFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTexture::ReadPixels(std::vector<std::uint8_t>& rgba) {
    if (!IsCreated()) {
        return false;
    }
    // Four bytes per pixel, so 640 x 480 needs 1,228,800; widening before multiplying avoids int
    // overflow. A multi-sampled render shows up here only after EndRender().
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace engine
