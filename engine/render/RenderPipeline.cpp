#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Window.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

long long drawCalls = 0;

// Uniform names of the light arrays, made once (no string building per frame).
struct LightUniformNames {
    std::vector<std::string> directionalDirection, directionalColor, pointPosition, pointColor, pointRange;
    LightUniformNames() {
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
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (glm::vec4& plane : planes) {
            plane /= glm::length(glm::vec3(plane));
        }
    }
    bool Sees(const glm::vec3& center, float radius) const {
        if (radius < 0) {
            return true;
        }
        for (const glm::vec4& plane : planes) {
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

ChosenLights Choose(const std::vector<RenderPipeline::Light>& lights, const glm::vec3& eye) {
    ChosenLights chosen;
    for (const auto& light : lights) {
        (light.directional ? chosen.directional : chosen.point).push_back(&light);
    }
    if (chosen.directional.size() > BuiltinShaders::MAX_DIRECTIONAL_LIGHTS) {
        chosen.directional.resize(BuiltinShaders::MAX_DIRECTIONAL_LIGHTS);
    }
    if (chosen.point.size() > BuiltinShaders::MAX_POINT_LIGHTS) {
        std::stable_sort(chosen.point.begin(), chosen.point.end(), [&eye](auto* a, auto* b) {
            return glm::distance(a->position, eye) < glm::distance(b->position, eye);
        });
        chosen.point.resize(BuiltinShaders::MAX_POINT_LIGHTS);
    }
    return chosen;
}

void SetViewUniforms(ShaderProgram& program, const RenderPipeline::View& view, const ChosenLights& lights,
                     const glm::vec4& ambient) {
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(program.Uniform("uMainTexture"), 0);
    if (program.Uniform("uAmbient") < 0) {
        return;  // unlit
    }
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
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
        glUniform1f(program.Uniform(names.pointRange[i]), std::max(lights.point[i]->range, 1e-3f));
    }
}

glm::vec4 ColorOf(const SubDraw& draw, const char* property) {
    glm::vec4 color;
    if (draw.item->overrides && draw.item->overrides->TryGetColor(property, color)) {
        return color;
    }
    return draw.material->GetColor(property);
}

void DrawOne(ShaderProgram& program, const SubDraw& draw) {
    const glm::mat4& model = draw.item->model;
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glm::vec4 color = ColorOf(draw, "_Color");
    glm::vec4 emission = ColorOf(draw, "_EmissionColor");
    glUniform4fv(program.Uniform("uColor"), 1, glm::value_ptr(color));
    glUniform4fv(program.Uniform("uEmission"), 1, glm::value_ptr(emission));
    std::shared_ptr<Texture> texture = draw.item->overrides && draw.item->overrides->MainTexture()
                                           ? draw.item->overrides->MainTexture()
                                           : draw.material->MainTexture();
    unsigned handle = texture ? texture->Handle() : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle ? handle : Texture::White()->Handle());
    if (draw.item->gpu->Bind(*draw.item->mesh)) {
        draw.item->gpu->DrawSubMesh(draw.subMesh);
        ++drawCalls;
    }
}

void DrawList(const std::vector<SubDraw>& draws, const RenderPipeline::View& view, const ChosenLights& lights,
              const glm::vec4& ambient, std::vector<ShaderProgram*>& prepared) {
    ShaderProgram* current = nullptr;
    int culling = -1;  // unknown
    for (const SubDraw& draw : draws) {
        if (draw.program != current) {
            current = draw.program;
            current->Use();
            if (std::find(prepared.begin(), prepared.end(), current) == prepared.end()) {
                SetViewUniforms(*current, view, lights, ambient);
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
        DrawOne(*current, draw);
    }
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
    if (view.target) {
        if (!view.target->BeginRender()) {
            return false;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, view.screenWidth, view.screenHeight);
    }
    glDepthMask(GL_TRUE);
    if (view.clear == ClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clear == ClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our cameras mirror z into GL's eye space, so faces wound counter-clockwise seen from outside
    // reach the screen clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    static std::vector<SubDraw> opaque, transparent;  // reused: no allocation per frame once grown
    static std::vector<ShaderProgram*> prepared;
    opaque.clear();
    transparent.clear();
    prepared.clear();
    const Frustum frustum(view.projection * view.view);
    for (const Item& item : items) {
        if (!item.mesh || !item.gpu || !item.materials || item.materials->empty() ||
            !frustum.Sees(item.center, item.radius)) {
            continue;
        }
        const glm::vec3 center = item.radius >= 0 ? item.center : glm::vec3(item.model[3]);
        const float distance = glm::distance(center, view.position);
        for (int s = 0; s < static_cast<int>(item.mesh->subMeshes.size()); ++s) {
            std::size_t index = std::min(static_cast<std::size_t>(s), item.materials->size() - 1);
            Material* material = (*item.materials)[index].get();
            ShaderProgram* program = material ? BuiltinShaders::Get(material->shader) : nullptr;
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
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const SubDraw& a, const SubDraw& b) { return a.distance < b.distance; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const SubDraw& a, const SubDraw& b) { return a.distance > b.distance; });
    ChosenLights chosen = Choose(lights, view.position);
    glDisable(GL_BLEND);
    DrawList(opaque, view, chosen, ambient, prepared);
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawList(transparent, view, chosen, ambient, prepared);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    if (view.target) {
        view.target->EndRender();
    }
    return true;
}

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
