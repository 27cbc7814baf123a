/*
 * Builds the renderer's shader programs on demand and keeps them until the GL context changes. For
 * lit materials, LitVariant() packs the wanted features into one integer, and Get() uses that
 * number both as cache key and as the recipe from which LitSource() writes the #define lines.
 * Features that are off are thus compiled out instead of tested per pixel. Unlit and dot-matrix
 * materials have one program each and ignore the variant. A failed build is remembered, so it is
 * logged once per context and later calls return null.
 */
#include "engine/render/BuiltinShaders.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// Shared by the unlit, dot-matrix and per-pixel lit programs. The attribute locations are fixed at
// 0, 1 and 2, the same as in the per-vertex shader, so one mesh layout fits them all. The normal
// is normalized only in the lit fragment shader, because interpolation changes its length anyway.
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

// Lit per vertex (the cheapest level): ambient and the directional lights' diffuse light and highlights
// are worked out at the vertices; the fragment shader only adds the key light's ball shadow.
const char* VERTEX_LIT_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPosition;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[2];
uniform vec3 uDirectionalColor[2];
uniform float uExponent;
uniform float uSpecular;
out vec3 vWorldPosition;
out vec2 vUv;
out vec3 vKey;
out vec3 vOther;
out vec3 vSpecular;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    vKey = vec3(0.0);
    vOther = vec3(0.0);
    vSpecular = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        if (i >= uDirectionalCount) break;
        vec3 l = -uDirectionalDirection[i];
        float d = max(dot(n, l), 0.0);
        vec3 diffuse = uDirectionalColor[i] * d;
        if (i == 0) vKey = diffuse; else vOther += diffuse;
        vSpecular += uDirectionalColor[i] * (pow(max(dot(n, normalize(l + toEye)), 0.0), uExponent) * uSpecular * step(1e-4, d));
    }
    vWorldPosition = world.xyz;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Has no #version line, because that must come first and LitSource() puts it before the defines.
// The shadow s dims the key light's diffuse part and all highlights, but not ambient, the other
// light or the light map. For a caster of radius 1 at distance t = 1 along the light, s is 0.2 up
// to 0.55 from the axis and rises to 1 at 1.05 + 0.18 = 1.23; farther casters give a softer edge.
// With uMetallic at 1, diffuse light counts 0.4 and ambient is added again at 0.8.
const char* VERTEX_LIT_FRAGMENT = R"(
precision highp float;
in vec3 vWorldPosition;
in vec2 vUv;
in vec3 vKey;
in vec3 vOther;
in vec3 vSpecular;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTexture;
uniform vec3 uAmbient;
uniform vec3 uDirectionalDirection[2];
uniform int uShadowCount;
uniform vec4 uShadowSpheres[4];
uniform float uMetallic;
uniform sampler2D uLightMap;
out vec4 fragColor;
void main() {
#if UNTEXTURED
    vec4 base = uColor;
#else
    vec4 base = uColor * texture(uMainTexture, vUv);
#endif
    float s = 1.0;
#if SHADOWS > 0
    vec3 l = -uDirectionalDirection[0];
    for (int i = 0; i < 4; ++i) {
        if (i >= uShadowCount) break;
        vec3 c = uShadowSpheres[i].xyz - vWorldPosition;
        float r = uShadowSpheres[i].w;
        float t = dot(c, l);
        float d = length(c - l * t);
        s *= t > r * 0.5 ? mix(0.2, 1.0, smoothstep(r * 0.55, r * 1.05 + t * 0.18, d)) : 1.0;
    }
#endif
    // Metal takes less diffuse light and a flat share of the surroundings in place of a reflection.
    vec3 other = vOther;
#if LIGHT_MAP
    other += texture(uLightMap, vUv).rgb * LIGHT_MAP_SCALE;
#endif
    vec3 light = (uAmbient + vKey * s + other) * (1.0 - 0.6 * uMetallic) + uAmbient * (0.8 * uMetallic);
    fragColor = vec4(base.rgb * light + vSpecular * (s * base.a) + uEmission.rgb, base.a);
}
)";

// Lit: ambient, directional lights (the first is the key light) and point lights with Blinn-Phong
// highlights whose size and strength follow the material's gloss (uExponent, uSpecular). Compiled per
// variant (see BuiltinShaders::LitVariant), so a quality level pays only for what it shows: the most
// point lights, round shadows of the casters (the ball) from the key light and, at 2, from point
// lights, and for metal the environment map or a cheap sky-to-floor gradient in its place. With a light
// map the fixed lights' diffuse light is read from it and no point light is summed.
const char* LIT_FRAGMENT = R"(
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTexture;
uniform sampler2D uEnvironment;
uniform float uMetallic;
uniform float uGlossiness;
uniform float uExponent;
uniform float uSpecular;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[2];
uniform vec3 uDirectionalColor[2];
uniform int uPointCount;
uniform int uPointMask;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform int uShadowCount;
uniform vec4 uShadowSpheres[4];
uniform vec3 uCameraPosition;
uniform sampler2D uLightMap;
out vec4 fragColor;
const float PI = 3.14159265;
float Shadow(vec3 toLight, float reach) {
    float lit = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (i >= uShadowCount) break;
        vec3 c = uShadowSpheres[i].xyz - vWorldPosition;
        float r = uShadowSpheres[i].w;
        float t = dot(c, toLight);
        float d = length(c - toLight * t);
        float shade = mix(0.2, 1.0, smoothstep(r * 0.55, r * 1.05 + t * 0.18, d));
        lit *= (t > r * 0.5 && t < reach) ? shade : 1.0;
    }
    return lit;
}
void main() {
#if UNTEXTURED
    vec4 base = uColor;
#else
    vec4 base = uColor * texture(uMainTexture, vUv);
#endif
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 light = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        if (i >= uDirectionalCount) break;
        vec3 l = -uDirectionalDirection[i];
        float d = max(dot(n, l), 0.0);
#if SHADOWS > 0
        float s = i == 0 ? Shadow(l, 1e4) : 1.0;
#else
        float s = 1.0;
#endif
        light += uDirectionalColor[i] * (d * s);
        specular += uDirectionalColor[i] * (pow(max(dot(n, normalize(l + toEye)), 0.0), uExponent) * uSpecular * s * step(1e-4, d));
    }
#if LIGHT_MAP
    light += texture(uLightMap, vUv).rgb * LIGHT_MAP_SCALE;
#endif
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        if (i >= uPointCount) break;
        if (((uPointMask >> i) & 1) == 0) continue;
        vec3 offset = uPointPosition[i] - vWorldPosition;
        float distance = length(offset);
        float fade = clamp(1.0 - distance / uPointRange[i], 0.0, 1.0);
        vec3 l = offset / max(distance, 1e-4);
        float d = max(dot(n, l), 0.0) * fade * fade;
#if SHADOWS > 1
        d *= Shadow(l, distance);
#endif
        light += uPointColor[i] * d;
#if METAL || POINT_SPECULAR
        specular += uPointColor[i] * (pow(max(dot(n, normalize(l + toEye)), 0.0), uExponent) * uSpecular * fade * step(1e-4, d));
#endif
    }
#endif
#if METAL
    vec3 tint = mix(vec3(1.0), base.rgb, uMetallic);
    vec3 color = base.rgb * light * (1.0 - 0.75 * uMetallic) + specular * tint * base.a;
    vec3 r = reflect(-toEye, n);
#if ENVIRONMENT
    vec2 uv = vec2(atan(r.x, r.z) / (2.0 * PI) + 0.5, asin(clamp(r.y, -1.0, 1.0)) / PI + 0.5);
    vec3 env = texture(uEnvironment, uv).rgb;
#else
    // No environment: a sky-to-floor gradient keeps metal from going flat.
    vec3 env = mix(uAmbient * 0.3, uAmbient * 1.3 + 0.05, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
#endif
    color += env * tint * (uMetallic * (0.35 + 0.6 * uGlossiness));
#else
    vec3 color = base.rgb * light + specular * base.a;
#endif
    fragColor = vec4(color + uEmission.rgb, base.a);
}
)";

// Emission is added after the texture and tint, so it shows even where the texture is black; alpha
// comes from the texture and tint alone.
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
    // Context generations count up from 0, so -1 makes the first Get() call set up the cache.
    int generation = -1;
    // Holds only programs that built; failures are noted in litFailed instead, so no entry here is
    // null.
    std::map<int, std::unique_ptr<ShaderProgram>> lit;
    std::map<int, bool> litFailed;
    std::unique_ptr<ShaderProgram> unlit, dotMatrix;
    bool failed[2] = {false, false};  // unlit, dot matrix
};

Programs& P() {
    static Programs programs;
    return programs;
}

// Returns null after logging the error. The callers record the failure, since this function does
// not know which slot it fills.
std::unique_ptr<ShaderProgram> Make(const std::string& fragment, const std::string& name,
                                    const char* vertex = VERTEX) {
    auto program = std::make_unique<ShaderProgram>();
    std::string error;
    if (!program->Build(vertex, fragment, error)) {
        Log::Error("shader not built: " + name + ": " + error);
        return nullptr;
    }
    return program;
}

// Unpacks what LitVariant() packed, so the two must agree on every bit. Each define is written as
// a number even when the feature is off, because the shaders test values with #if and GLSL ES
// rejects undefined names there.
std::string LitSource(int variant) {
    // The low four bits hold the point light count and the next two the shadow level: the low six
    // bits of 35 give 3 lights and level 2. The count is also the loop limit over uniform arrays
    // of 8, so the maximum cannot go above 8 without enlarging those arrays.
    const int points = variant & 0xF;
    std::string defines = "#version 300 es\n";
    defines += "#define POINT_LIGHTS " + std::to_string(points) + "\n";
    defines += "#define SHADOWS " + std::to_string((variant >> 4) & 3) + "\n";
    defines += "#define METAL " + std::to_string((variant & BuiltinShaders::METAL) ? 1 : 0) + "\n";
    defines +=
        "#define ENVIRONMENT " + std::to_string((variant & BuiltinShaders::ENVIRONMENT) ? 1 : 0) + "\n";
    defines +=
        "#define POINT_SPECULAR " + std::to_string((variant & BuiltinShaders::POINT_SPECULAR) ? 1 : 0) + "\n";
    defines += "#define LIGHT_MAP " + std::to_string((variant & BuiltinShaders::LIGHT_MAP) ? 1 : 0) + "\n";
    defines += "#define UNTEXTURED " + std::to_string((variant & BuiltinShaders::UNTEXTURED) ? 1 : 0) + "\n";
    // GLSL ES does not turn integers into floats by itself, so the scale has to be a
    // floating-point constant: std::to_string then writes 4.0f as "4.000000".
    defines += "#define LIGHT_MAP_SCALE " + std::to_string(Material::LIGHT_MAP_SCALE) + "\n";
    // The same bit selects the vertex shader in Get(). Both choices must match, because only the
    // per-vertex pair passes vKey, vOther and vSpecular.
    return defines + ((variant & BuiltinShaders::PER_VERTEX) ? VERTEX_LIT_FRAGMENT : LIT_FRAGMENT);
}

}  // namespace

// Drops settings that would have no effect, so requests for the same shader mostly share one
// number and one compiled program. An environment map without metal, for example, leaves no trace
// in the result.
int BuiltinShaders::LitVariant(int pointLights, int shadows, bool metal, bool environment, bool pointSpecular,
                               bool lightMap, bool textured) {
    // The texture flag is stored inverted: a set bit means the material has no texture, and the
    // shader then skips the lookup.
    const int map = (lightMap ? LIGHT_MAP : 0) | (textured ? 0 : UNTEXTURED);
    // The test uses the requested count, before a light map clears it. A request for 4 lights with
    // a light map is therefore still lit per pixel, with a count of 0. The metal flag is not
    // needed on this path, as the per-vertex shader reads uMetallic at run time.
    if (pointLights <= 0 && !environment) {
        return PER_VERTEX | (std::clamp(shadows, 0, 2) << 4) | map;  // no point lights: lit per vertex
    }
    // A light map already holds the fixed lights' diffuse light, so the point light loop and its
    // highlights are left out. Clamping the shadows to 0..2 keeps them within their two bits.
    return (lightMap ? 0 : std::clamp(pointLights, 0, MAX_POINT_LIGHTS)) | (std::clamp(shadows, 0, 2) << 4) |
           (metal ? METAL : 0) | (metal && environment ? ENVIRONMENT : 0) |
           (pointSpecular && !lightMap ? POINT_SPECULAR : 0) | map;
}

// Returns a pointer owned by the cache, or null if the build failed. Callers should ask again for
// each use instead of storing it, because the first call after a context change destroys all
// earlier programs.
ShaderProgram* BuiltinShaders::Get(ShaderKind kind, int variant) {
    Programs& p = P();
    if (p.generation != Window::ContextGeneration()) {
        // The old context took its programs with it.
        for (auto& [key, program] : p.lit) {
            // Done before the reset below, which destroys the program objects.
            program->Abandon();
        }
        if (p.unlit) {
            p.unlit->Abandon();
        }
        if (p.dotMatrix) {
            p.dotMatrix->Abandon();
        }
        // Clears the failure marks too, so each shader gets a new try in the new context.
        p = Programs();
        p.generation = Window::ContextGeneration();
    }
    if (kind != ShaderKind::Lit) {
        // Index 1 stands for the dot matrix, in the same order as the failed array.
        const int index = kind == ShaderKind::Unlit ? 0 : 1;
        std::unique_ptr<ShaderProgram>& slot = index == 0 ? p.unlit : p.dotMatrix;
        if (!slot && !p.failed[index]) {
            slot =
                Make(index == 0 ? UNLIT_FRAGMENT : DOT_MATRIX_FRAGMENT, index == 0 ? "unlit" : "dotMatrix");
            // The slot stays null on failure, and this mark is what stops the next call from
            // compiling again.
            p.failed[index] = !slot;
        }
        return slot.get();
    }
    auto found = p.lit.find(variant);
    if (found != p.lit.end()) {
        return found->second.get();
    }
    // Indexing adds a false entry for a variant not seen before, which the build result then
    // overwrites.
    if (p.litFailed[variant]) {
        return nullptr;
    }
    std::unique_ptr<ShaderProgram> program =
        Make(LitSource(variant), "lit " + std::to_string(variant),
             (variant & BuiltinShaders::PER_VERTEX) ? VERTEX_LIT_VERTEX : VERTEX);
    p.litFailed[variant] = !program;
    if (!program) {
        return nullptr;
    }
    // The map owns the program through a pointer, so adding more variants does not move it.
    return (p.lit[variant] = std::move(program)).get();
}

}  // namespace engine
