/*
 * Draws a list of items as seen by one camera, into a render target or onto the screen. Draw drops
 * what lies outside the view, splits the remaining items into one SubDraw per sub-mesh and sorts
 * them into an opaque and a transparent list. If all that is left is a single picture filling the
 * screen, it is copied; otherwise DrawList runs over the opaque list and then the transparent one,
 * setting view uniforms once per shader program and the rest per draw. The scratch lists and the
 * draw counter are static, so Draw must not run on two threads or inside itself.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Window.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gl.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCopy.h"

namespace engine {
namespace {

// Counts sub-mesh draws and screen copies since the program started. Nothing here resets it, so a
// per-frame figure is the difference of two readings.
long long drawCalls = 0;
constexpr std::size_t MAX_SHADOW_CASTERS = 4;  // the lit shader's uShadowSpheres

// Uniform names of the light arrays, made once (no string building per frame).
struct LightUniformNames {
    std::vector<std::string> directionalDirection, directionalColor, pointPosition, pointColor, pointRange;
    LightUniformNames() {
        // The directional names are made in this loop too, so MAX_DIRECTIONAL_LIGHTS must not
        // exceed MAX_POINT_LIGHTS, or SetViewUniforms would index past the end.
        for (int i = 0; i < BuiltinShaders::MAX_POINT_LIGHTS; ++i) {
            std::string index = std::to_string(i);
            directionalDirection.push_back("uDirectionalDirection[" + index + "]");
            directionalColor.push_back("uDirectionalColor[" + index + "]");
            pointPosition.push_back("uPointPosition[" + index + "]");
            pointColor.push_back("uPointColor[" + index + "]");
            pointRange.push_back("uPointRange[" + index + "]");
        }
    }
};

const LightUniformNames& Names() {
    static const LightUniformNames names;
    return names;
}

// One sub-mesh ready to draw. The pointers are borrowed from the items passed to Draw and from the
// shader cache, so entries mean nothing once that call has returned.
struct SubDraw {
    const RenderPipeline::Item* item;
    int subMesh;
    Material* material;
    ShaderProgram* program;
    float distance;
};

// The six planes of a view-projection matrix (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so after transposing t[i] is row i of the matrix. A point is inside
        // when -w <= x <= w, which gives the planes row 3 + row 0 and row 3 - row 0; y and z
        // follow the same way.
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (glm::vec4& plane : planes) {
            // With a normal of length 1 the plane equation yields a true distance, which Sees can
            // compare with a radius.
            plane /= glm::length(glm::vec3(plane));
        }
    }
    bool Sees(const glm::vec3& center, float radius) const {
        // A negative radius means the size is unknown, so the item is drawn.
        if (radius < 0) {
            return true;
        }
        for (const glm::vec4& plane : planes) {
            // The sphere is hidden once it lies wholly behind one plane: at distance -3, radius 2
            // is hidden and radius 4 is not. Near the frustum's corners a sphere that is just
            // outside may still pass, which costs a draw but loses nothing.
            if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) {
                return false;
            }
        }
        return true;
    }
};

struct ChosenLights {
    std::vector<const RenderPipeline::Light*> directional, point;
};

// Picks the lights the shaders get, as pointers into the caller's list. Surplus directional lights
// are cut in list order, while surplus point lights are cut by distance to the eye: with a limit
// of 4 and 7 point lights, the nearest 4 remain. A light's position in the result is its index in
// the uniform arrays and its bit in PointMask.
ChosenLights Choose(const std::vector<RenderPipeline::Light>& lights, const glm::vec3& eye, int maxPoint) {
    ChosenLights chosen;
    for (const auto& light : lights) {
        (light.directional ? chosen.directional : chosen.point).push_back(&light);
    }
    if (chosen.directional.size() > BuiltinShaders::MAX_DIRECTIONAL_LIGHTS) {
        chosen.directional.resize(BuiltinShaders::MAX_DIRECTIONAL_LIGHTS);
    }
    const std::size_t most =
        static_cast<std::size_t>(std::clamp(maxPoint, 0, static_cast<int>(BuiltinShaders::MAX_POINT_LIGHTS)));
    if (chosen.point.size() > most) {
        // The stable sort keeps equally distant lights in list order, so the choice between them
        // does not vary from frame to frame.
        std::stable_sort(chosen.point.begin(), chosen.point.end(), [&eye](auto* a, auto* b) {
            return glm::distance(a->position, eye) < glm::distance(b->position, eye);
        });
        chosen.point.resize(most);
    }
    return chosen;
}

// Sets what stays the same for all draws of one view. The program must already be in use, because
// glUniform calls act on the current program.
void SetViewUniforms(ShaderProgram& program, const RenderPipeline::View& view, const ChosenLights& lights,
                     const glm::vec4& ambient, const std::vector<glm::vec4>& casters) {
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(program.Uniform("uMainTexture"), 0);
    // An absent uAmbient marks a program without lighting, and the remaining uniforms are skipped
    // for it.
    if (program.Uniform("uAmbient") < 0) {
        return;  // unlit
    }
    const QualityLevel& level = QualitySettings::CurrentLevel();
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    std::shared_ptr<Texture> environment = RenderSettings::Environment();
    // The handle is fetched while unit 0 is still active, since Handle may bind the texture to
    // upload it. Unit 0 holds the main texture, 1 the environment and 2 the light map; a missing
    // environment is replaced by white so the sampler has a texture to read.
    const unsigned environmentHandle = environment ? environment->Handle() : 0;
    glUniform1i(program.Uniform("uEnvironment"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, environmentHandle ? environmentHandle : Texture::White()->Handle());
    glUniform1i(program.Uniform("uLightMap"), 2);
    glActiveTexture(GL_TEXTURE0);
    const int shadowCount = level.shadows > 0 ? static_cast<int>(casters.size()) : 0;
    glUniform1i(program.Uniform("uShadowCount"), shadowCount);
    // An empty list has no casters[0] to point at. The vec4s lie one after another in memory, so
    // one call fills the array.
    if (shadowCount > 0) {
        glUniform4fv(program.Uniform("uShadowSpheres[0]"), shadowCount, glm::value_ptr(casters[0]));
    }
    glUniform3f(program.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform1i(program.Uniform("uDirectionalCount"), static_cast<int>(lights.directional.size()));
    const LightUniformNames& names = Names();
    for (std::size_t i = 0; i < lights.directional.size(); ++i) {
        glm::vec3 direction = glm::normalize(lights.directional[i]->direction);
        glUniform3fv(program.Uniform(names.directionalDirection[i]), 1, glm::value_ptr(direction));
        glUniform3fv(program.Uniform(names.directionalColor[i]), 1,
                     glm::value_ptr(lights.directional[i]->color));
    }
    glUniform1i(program.Uniform("uPointCount"), static_cast<int>(lights.point.size()));
    for (std::size_t i = 0; i < lights.point.size(); ++i) {
        glUniform3fv(program.Uniform(names.pointPosition[i]), 1, glm::value_ptr(lights.point[i]->position));
        glUniform3fv(program.Uniform(names.pointColor[i]), 1, glm::value_ptr(lights.point[i]->color));
        // The lower limit keeps the range above zero even for a light whose range is 0.
        glUniform1f(program.Uniform(names.pointRange[i]), std::max(lights.point[i]->range, 1e-3f));
    }
}

// Looks up a colour with the renderer's own override first and the material second. Decisions
// about visibility or copying must use this too, or they would disagree with what is drawn.
glm::vec4 ColorOf(const SubDraw& draw, const char* property) {
    glm::vec4 color;
    if (draw.item->overrides && draw.item->overrides->TryGetColor(property, color)) {
        return color;
    }
    return draw.material->GetColor(property);
}

// The colour a renderer's glow takes: switched-on emission (white) times the material's tint, so a lit
// lamp glows in its own colour. No tint: white.
glm::vec4 EmissionTint(const SubDraw& draw) {
    glm::vec4 tint;
    if (draw.item->overrides && draw.item->overrides->TryGetColor("_EmissionTint", tint)) {
        // Alpha is forced to 1 so that multiplying by the tint changes the glow's colour but not
        // its alpha.
        return glm::vec4(glm::vec3(tint), 1.0f);
    }
    return draw.material->HasColor("_EmissionTint")
               ? glm::vec4(glm::vec3(draw.material->GetColor("_EmissionTint")), 1.0f)
               : glm::vec4(1.0f);
}

std::shared_ptr<Texture> MainTextureOf(const SubDraw& draw) {
    return draw.item->overrides && draw.item->overrides->MainTexture() ? draw.item->overrides->MainTexture()
                                                                       : draw.material->MainTexture();
}

// Bit i set: point light i reaches the item's bounding sphere.
int PointMask(const RenderPipeline::Item& item, const ChosenLights& lights) {
    // Bit i stands for entry i of the uPoint arrays, so the mask must come from the same
    // ChosenLights that SetViewUniforms received. If lights 0 and 2 reach the item, the mask is 1
    // | 4 = 5; an item of unknown size gets all the bits.
    int mask = 0;
    for (std::size_t i = 0; i < lights.point.size(); ++i) {
        const RenderPipeline::Light& light = *lights.point[i];
        if (item.radius < 0 || glm::distance(light.position, item.center) < light.range + item.radius) {
            mask |= 1 << i;
        }
    }
    return mask;
}

// Sets the uniforms and textures of one sub-mesh and draws it. DrawList must have made the program
// current and set its view uniforms beforehand.
void DrawOne(ShaderProgram& program, const SubDraw& draw, const ChosenLights& lights) {
    const glm::mat4& model = draw.item->model;
    if (draw.material->shader == ShaderKind::Lit) {
        const float gloss = std::clamp(draw.material->GetFloat("_Glossiness"), 0.0f, 1.0f);
        glUniform1f(program.Uniform("uMetallic"), draw.material->GetFloat("_Metallic"));
        glUniform1f(program.Uniform("uGlossiness"), gloss);
        // Each step in gloss multiplies the exponent instead of adding to it: gloss 0.5 gives 2^(3
        // + 3) = 64. Clamping gloss first keeps the result within the stated range.
        glUniform1f(program.Uniform("uExponent"), std::exp2(3.0f + gloss * 6.0f));  // 8 (matt) .. 512
        glUniform1f(program.Uniform("uSpecular"), 0.08f + gloss * 0.55f);
        glUniform1i(program.Uniform("uPointMask"), PointMask(*draw.item, lights));
        // Variants without a light map have no such uniform and skip the binding. For the others
        // unit 2 is set on each draw, with white standing in for a missing map, so the previous
        // draw's map cannot carry over.
        if (program.Uniform("uLightMap") >= 0) {
            const unsigned map = draw.material->LightMap() ? draw.material->LightMap()->Handle() : 0;
            const unsigned bound = map ? map : Texture::White()->Handle();
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, bound);
            glActiveTexture(GL_TEXTURE0);  // textures upload through unit 0 (Texture::Handle binds)
        }
    }
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: with
    // scale (2, 1, 1) a normal's x is halved, not doubled. A model scaled to zero on an axis has
    // no inverse.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glm::vec4 color = ColorOf(draw, "_Color");
    glm::vec4 emission = ColorOf(draw, "_EmissionColor") * EmissionTint(draw);
    glUniform4fv(program.Uniform("uColor"), 1, glm::value_ptr(color));
    glUniform4fv(program.Uniform("uEmission"), 1, glm::value_ptr(emission));
    std::shared_ptr<Texture> texture = MainTextureOf(draw);
    unsigned handle = texture ? texture->Handle() : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle ? handle : Texture::White()->Handle());
    // If the mesh cannot be bound, nothing is drawn and the call is not counted.
    if (draw.item->gpu->Bind(*draw.item->mesh)) {
        draw.item->gpu->DrawSubMesh(draw.subMesh);
        ++drawCalls;
    }
}

// Draws a sorted list in its given order and changes program or culling state only when the next
// entry differs. Entries must not be regrouped by program here, since the transparent list depends
// on its order.
void DrawList(const std::vector<SubDraw>& draws, const RenderPipeline::View& view, const ChosenLights& lights,
              const glm::vec4& ambient, const std::vector<glm::vec4>& casters,
              std::vector<ShaderProgram*>& prepared) {
    ShaderProgram* current = nullptr;
    // Neither 0 nor 1, so the first draw sets culling whatever state earlier GL code left.
    int culling = -1;  // unknown
    for (const SubDraw& draw : draws) {
        if (draw.program != current) {
            current = draw.program;
            current->Use();
            // Uniform values stay with the program object, so a program used again later in the
            // view needs no second setup. The list is shared by the opaque and transparent passes
            // for the same reason.
            if (std::find(prepared.begin(), prepared.end(), current) == prepared.end()) {
                SetViewUniforms(*current, view, lights, ambient, casters);
                prepared.push_back(current);
            }
        }
        const int cull = draw.material->twoSided ? 0 : 1;
        if (cull != culling) {
            culling = cull;
            if (cull) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        DrawOne(*current, draw, lights);
    }
}

// The program a material draws with at a quality level: lit materials get the variant with the level's
// point lights and shadows, and metal reflects the environment where the level allows; surfaces with a
// light map take the fixed lights from it where the level bakes; surfaces without a texture sample none.
ShaderProgram* ProgramFor(const Material& material, const QualityLevel& level, bool environment,
                          bool textured) {
    if (material.shader != ShaderKind::Lit) {
        return BuiltinShaders::Get(material.shader);
    }
    const bool metal = material.GetFloat("_Metallic") > 0.0f;
    // Needs both the level's permission and a map on the material. At levels where lightMaps is
    // off, the same material gets the variant lit per light.
    const bool lightMap = level.lightMaps && material.LightMap();
    return BuiltinShaders::Get(
        ShaderKind::Lit, BuiltinShaders::LitVariant(level.pointLights, level.shadows, metal, environment,
                                                    level.pointLights >= 6, lightMap, textured));
}

// The screen shows nothing but one picture edge to edge: copied, not shaded. The depth buffer is
// cleared as the view asks; colour needs no clear, every pixel is written.
bool CopyToScreen(const SubDraw& draw, const RenderPipeline::View& view, const QualityLevel& level) {
    // A copy equals the shaded result only for an unlit material with pure white colour, alpha
    // included, and no glow. The emission tint need not be checked, as it would multiply zero.
    if (draw.material->shader != ShaderKind::Unlit || ColorOf(draw, "_Color") != glm::vec4(1.0f) ||
        glm::vec3(ColorOf(draw, "_EmissionColor")) != glm::vec3(0.0f)) {
        return false;
    }
    std::shared_ptr<Texture> texture = MainTextureOf(draw);
    if (!texture || !texture->IsExternal() ||
        !ScreenCopy::CoversView(view.projection * view.view, *draw.item, draw.subMesh,
                                draw.material->twoSided, view.screenWidth, view.screenHeight)) {
        return false;
    }
    // Returning false after this point does no harm: Draw then takes the normal path, which sets
    // the framebuffer and viewport and clears again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, view.screenWidth, view.screenHeight);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!ScreenCopy::Blit(*texture, view.screenWidth, view.screenHeight, level.smoothUpscale)) {
        return false;
    }
    ++drawCalls;
    return true;
}

// Fully transparent surfaces with no glow add nothing to the picture (a widget faded out).
bool Invisible(const SubDraw& draw) {
    return ColorOf(draw, "_Color").a <= 0.0f && ColorOf(draw, "_EmissionColor") == glm::vec4(0.0f);
}

}  // namespace

bool RenderPipeline::Draw(const View& view, const std::vector<Item>& items, const std::vector<Light>& lights,
                          const glm::vec4& ambient) {
    if (!Window::Current()) {
        return false;
    }
    // These still hold the previous call's pointers on entry, so they must be cleared before
    // anything reads them.
    static std::vector<SubDraw> opaque, transparent;  // reused: no allocation per frame once grown
    static std::vector<ShaderProgram*> prepared;
    opaque.clear();
    transparent.clear();
    prepared.clear();
    const Frustum frustum(view.projection * view.view);
    const QualityLevel& level = QualitySettings::CurrentLevel();
    const bool environment = level.reflections && RenderSettings::Environment();
    for (const Item& item : items) {
        if (!item.mesh || !item.gpu || !item.materials || item.materials->empty() ||
            !frustum.Sees(item.center, item.radius)) {
            continue;
        }
        // Without a known size the item's centre is not relied on; the model matrix's translation
        // column is used for sorting instead.
        const glm::vec3 center = item.radius >= 0 ? item.center : glm::vec3(item.model[3]);
        const float distance = glm::distance(center, view.position);
        for (int s = 0; s < static_cast<int>(item.mesh->subMeshes.size()); ++s) {
            // The last material repeats for the remaining sub-meshes: 4 sub-meshes with 2
            // materials use 0, 1, 1, 1. The empty list was skipped above, so size() - 1 cannot
            // wrap around.
            std::size_t index = std::min(static_cast<std::size_t>(s), item.materials->size() - 1);
            Material* material = (*item.materials)[index].get();
            // The override counts as well, otherwise a renderer that supplies its own texture
            // would get the shader variant that samples none.
            const bool textured =
                material && (material->MainTexture() || (item.overrides && item.overrides->MainTexture()));
            ShaderProgram* program = material ? ProgramFor(*material, level, environment, textured) : nullptr;
            if (!program) {
                continue;
            }
            SubDraw draw{&item, s, material, program, distance};
            if (!material->transparent) {
                opaque.push_back(draw);
            } else if (!Invisible(draw)) {
                transparent.push_back(draw);
            }
        }
    }
    // Near surfaces go first so that the depth test can reject the hidden pixels behind them
    // before they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const SubDraw& a, const SubDraw& b) { return a.distance < b.distance; });
    // Blending mixes with what is already there, so far surfaces must be drawn before near ones.
    // Sub-meshes of one item have equal distances, and the stable sort keeps them in order.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const SubDraw& a, const SubDraw& b) { return a.distance > b.distance; });
    // The copy goes to the screen and overwrites every pixel, so it is ruled out for a render
    // target, for a view that keeps the earlier picture by clearing nothing, and when anything
    // else is to be drawn.
    if (!view.target && view.clear != ClearFlags::Nothing && transparent.empty() && opaque.size() == 1 &&
        CopyToScreen(opaque.front(), view, level)) {
        return true;
    }
    if (view.target) {
        if (!view.target->BeginRender()) {
            return false;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, view.screenWidth, view.screenHeight);
    }
    // glClear leaves the depth buffer untouched while depth writes are off, so they are switched
    // on first.
    glDepthMask(GL_TRUE);
    if (view.clear == ClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clear == ClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces in the same place the later one drawn shows.
    glDepthFunc(GL_LEQUAL);
    // Our cameras mirror z into GL's eye space, so faces wound counter-clockwise seen from outside
    // reach the screen clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    ChosenLights chosen = Choose(lights, view.position, QualitySettings::CurrentLevel().pointLights);
    static std::vector<glm::vec4> casters;
    casters.clear();
    // Goes through all items, including those outside the view, because an object off screen can
    // still throw its shadow into the picture. When there are more casters than the shader array
    // holds, the first ones in item order are used.
    for (const Item& item : items) {
        if (item.casterRadius > 0 && casters.size() < MAX_SHADOW_CASTERS) {
            casters.emplace_back(item.center, item.casterRadius);
        }
    }
    glDisable(GL_BLEND);
    DrawList(opaque, view, chosen, ambient, casters, prepared);
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up properly in a render target: alpha
        // 0.5 over 0 gives 0.5, whereas the colour factors would give 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depth but do not write their
        // own, so they cannot hide each other.
        glDepthMask(GL_FALSE);
        DrawList(transparent, view, chosen, ambient, casters, prepared);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Unbinding the vertex array keeps later index buffer bindings from changing the last mesh
    // drawn.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    if (view.target) {
        // Reached only when BeginRender succeeded, so the two calls stay paired.
        view.target->EndRender();
    }
    return true;
}

// Fills the window's framebuffer with opaque black and resets its depth, without needing a camera.
// It leaves the screen bound, the viewport at the given size and depth writes on; without a window
// it does nothing.
void RenderPipeline::ClearScreen(int width, int height) {
    if (!Window::Current()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

long long RenderPipeline::DrawCalls() {
    return drawCalls;
}

}  // namespace engine
