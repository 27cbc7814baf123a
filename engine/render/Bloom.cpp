/*
 * Runs four full-screen draws: bright parts into a quarter-size texture, a horizontal blur, a
 * vertical blur, and an additive draw back onto the target. Shaders and textures sit in one shared
 * Resources object, which Ready() builds or rebuilds before Apply() uses it. It is tied to the GL
 * context generation, so a new window starts it afresh. Apply() changes GL state directly and
 * leaves fixed values behind.
 */
#include "engine/render/Bloom.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"

namespace engine {
namespace {

// One triangle that covers the whole target; no vertex buffer needed.
const char* FULL_SCREEN = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Quarter size: four bilinear taps cover the 4x4 source pixels under each output pixel.
const char* BRIGHT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
             texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    fragColor = vec4(max(c - vec3(uThreshold), vec3(0.0)) / (1.0 - uThreshold), 1.0);
}
)";

// Nine-tap Gaussian in five bilinear fetches along uDirection (one texel).
const char* BLUR = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uDirection;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270;
    c += (texture(uSource, vUv + uDirection * 1.3846).rgb + texture(uSource, vUv - uDirection * 1.3846).rgb) * 0.3162;
    c += (texture(uSource, vUv + uDirection * 3.2308).rgb + texture(uSource, vUv - uDirection * 3.2308).rgb) * 0.0703;
    fragColor = vec4(c, 1.0);
}
)";

// Only scales the glow; the adding itself is done by the blend state that Apply() sets.
const char* ADD = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform float uStrength;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vUv).rgb * uStrength, 1.0);
}
)";

struct Resources {
    // Matches no real generation, so the first Ready() call builds everything.
    int generation = -1;
    bool failed = false;
    unsigned vertexArray = 0;
    std::unique_ptr<ShaderProgram> bright, blur, add;
    std::unique_ptr<RenderTexture> a, b;
};

Resources& R() {
    static Resources resources;
    return resources;
}

std::unique_ptr<ShaderProgram> Make(const char* fragment, Resources& r) {
    auto program = std::make_unique<ShaderProgram>();
    std::string error;
    if (!program->Build(FULL_SCREEN, fragment, error)) {
        Log::Error("bloom shader not built: " + error);
        // One failed shader turns bloom off until the next context, so the build is not retried
        // and logged every frame.
        r.failed = true;
        return nullptr;
    }
    return program;
}

bool Ready(int width, int height) {
    Resources& r = R();
    if (r.generation != Window::ContextGeneration()) {
        // The programs belong to the old context and are abandoned before the assignment below
        // destroys them. The pointers are null on the first call or after a failed build.
        for (auto* program : {r.bright.get(), r.blur.get(), r.add.get()}) {
            if (program) {
                program->Abandon();
            }
        }
        r = Resources();
        r.generation = Window::ContextGeneration();
        glGenVertexArrays(1, &r.vertexArray);
        r.bright = Make(BRIGHT, r);
        r.blur = Make(BLUR, r);
        r.add = Make(ADD, r);
    }
    if (r.failed) {
        return false;
    }
    // A 720x1280 target gives 180x320. The lower bound of 1 keeps targets under 4 pixels from
    // getting a zero size.
    const int w = std::max(width / 4, 1), h = std::max(height / 4, 1);
    // Checking a is enough, because a and b are always made together with the same size.
    if (!r.a || r.a->Width() != w || r.a->Height() != h) {
        r.a = std::make_unique<RenderTexture>(w, h, 0, 1);
        r.b = std::make_unique<RenderTexture>(w, h, 0, 1);
    }
    return r.a->Create() && r.b->Create();
}

// The caller sets the program's own uniforms first; they keep their values when the program is
// used again here.
void Pass(ShaderProgram& program, RenderTexture& into, unsigned source) {
    into.BeginRender();
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(program.Uniform("uSource"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

bool Bloom::Apply(RenderTexture& target) {
    // The order matters: Ready() makes GL calls, so it runs only once a window is known to be
    // open.
    if (!Window::Current() || !target.IsCreated() || !Ready(target.Width(), target.Height())) {
        return false;
    }
    Resources& r = R();
    // GL ES 3.0 lets the shader make its corners from gl_VertexID, so this vertex array has no
    // attributes.
    glBindVertexArray(r.vertexArray);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const unsigned source = target.ColorTexture()->Handle();

    // glUniform calls act on the program in use, so Use() comes before them.
    r.bright->Use();
    glUniform2f(r.bright->Uniform("uTexel"), 1.0f / static_cast<float>(target.Width()),
                1.0f / static_cast<float>(target.Height()));
    // With 0.8, a channel averaging 0.9 gives (0.9 - 0.8) / 0.2 = 0.5, and full white gives 1.
    glUniform1f(r.bright->Uniform("uThreshold"), THRESHOLD);
    Pass(*r.bright, *r.a, source);
    r.blur->Use();
    // The step is one texel of the small texture, not of the target: 1/180 for a 720-wide target.
    glUniform2f(r.blur->Uniform("uDirection"), 1.0f / static_cast<float>(r.a->Width()), 0.0f);
    Pass(*r.blur, *r.b, r.a->ColorTexture()->Handle());
    // The blur goes from a to b and back to a, since a texture must not be read while it is drawn
    // to. The blur program is still in use from the pass before.
    glUniform2f(r.blur->Uniform("uDirection"), 0.0f, 1.0f / static_cast<float>(r.a->Height()));
    Pass(*r.blur, *r.a, r.b->ColorTexture()->Handle());

    target.BindResolved();
    r.add->Use();
    glUniform1f(r.add->Uniform("uStrength"), STRENGTH);
    glEnable(GL_BLEND);
    // Source and destination both count fully, so the target keeps its colour and gains glow *
    // 0.75: a blurred 0.5 adds 0.375.
    glBlendFunc(GL_ONE, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.a->ColorTexture()->Handle());
    glUniform1i(r.add->Uniform("uSource"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    // These are fixed values, not the state found on entry. Face culling stays off and the
    // framebuffer is the default one, so later drawing has to set what it needs.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace engine
