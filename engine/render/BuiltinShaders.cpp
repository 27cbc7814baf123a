#include "engine/render/BuiltinShaders.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* LIT_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTexture;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[2];
uniform vec3 uDirectionalColor[2];
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 light = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uDirectionalCount; ++i) {
        vec3 l = -uDirectionalDirection[i];
        float d = max(dot(n, l), 0.0);
        light += uDirectionalColor[i] * d;
        if (d > 0.0) specular += uDirectionalColor[i] * pow(max(dot(n, normalize(l + toEye)), 0.0), 32.0) * 0.25;
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 offset = uPointPosition[i] - vWorldPosition;
        float distance = length(offset);
        float fade = clamp(1.0 - distance / uPointRange[i], 0.0, 1.0);
        vec3 l = offset / max(distance, 1e-4);
        float d = max(dot(n, l), 0.0) * fade * fade;
        light += uPointColor[i] * d;
        if (d > 0.0) specular += uPointColor[i] * pow(max(dot(n, normalize(l + toEye)), 0.0), 32.0) * 0.25 * fade;
    }
    fragColor = vec4(base.rgb * light + specular * base.a + uEmission.rgb, base.a);
}
)";

const char* UNLIT_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTexture;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTexture, vUv);
    fragColor = vec4(base.rgb + uEmission.rgb, base.a);
}
)";

// Each texel of the main texture is one lamp of a dot-matrix panel: a round dot lit by the texel's
// colour over a dim unlit dot, with a soft glow around it; uColor tints the unlit dots.
const char* DOT_MATRIX_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTexture;
out vec4 fragColor;
void main() {
    vec2 size = vec2(textureSize(uMainTexture, 0));
    vec2 cell = vUv * size;
    vec4 lamp = texture(uMainTexture, (floor(cell) + 0.5) / size);
    float d = length(fract(cell) - 0.5);
    float dotMask = 1.0 - smoothstep(0.30, 0.42, d);
    float glow = (1.0 - smoothstep(0.25, 0.75, d)) * 0.35;
    vec3 lit = lamp.rgb * lamp.a;
    vec3 colour = uColor.rgb * dotMask + lit * (dotMask + glow) * 1.15 + uEmission.rgb;
    fragColor = vec4(colour, 1.0);
}
)";

struct Programs {
    int generation = -1;
    std::unique_ptr<ShaderProgram> lit, unlit, dotMatrix;
    bool failed[3] = {false, false, false};
};

Programs& P() {
    static Programs programs;
    return programs;
}

std::unique_ptr<ShaderProgram> Make(const char* fragment, const char* name) {
    auto program = std::make_unique<ShaderProgram>();
    std::string error;
    if (!program->Build(VERTEX, fragment, error)) {
        Log::Error(std::string("shader not built: ") + name + ": " + error);
        return nullptr;
    }
    return program;
}

}  // namespace

ShaderProgram* BuiltinShaders::Get(ShaderKind kind) {
    Programs& p = P();
    if (p.generation != Window::ContextGeneration()) {
        // The old context took its programs with it.
        if (p.lit) {
            p.lit->Abandon();
        }
        if (p.unlit) {
            p.unlit->Abandon();
        }
        if (p.dotMatrix) {
            p.dotMatrix->Abandon();
        }
        p = Programs();
        p.generation = Window::ContextGeneration();
    }
    int index = kind == ShaderKind::Lit ? 0 : (kind == ShaderKind::Unlit ? 1 : 2);
    std::unique_ptr<ShaderProgram>& slot = index == 0 ? p.lit : (index == 1 ? p.unlit : p.dotMatrix);
    if (!slot && !p.failed[index]) {
        static const char* const fragments[] = {LIT_FRAGMENT, UNLIT_FRAGMENT, DOT_MATRIX_FRAGMENT};
        static const char* const names[] = {"lit", "unlit", "dotMatrix"};
        slot = Make(fragments[index], names[index]);
        p.failed[index] = !slot;
    }
    return slot.get();
}

}  // namespace engine
