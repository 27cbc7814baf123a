#pragma once
// How a surface looks: a shading model, named colours ("_Color" the base colour, "_EmissionColor" the
// glow added on top, so lamps shine without lights, "_EmissionTint" the colour that glow takes, white
// when unset), named floats, a main texture and an optional light
// map (the fixed lights' diffuse light on the surface, baked by tools/art). Shared by every
// renderer that uses it; MeshRenderer::SetPropertyBlock overrides values for one renderer only.

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/ShaderKind.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit);

    ShaderKind shader;         ///< shading model
    bool transparent = false;  ///< alpha blended and drawn after opaque surfaces, far to near
    bool twoSided = false;     ///< drawn from both sides (open or flat meshes); else back faces are culled
    std::string name;          ///< for logs and the scene file

    /// A copy with its own properties (a renderer's own instance).
    std::shared_ptr<Material> Clone() const;
    /// Sets a colour property (RGBA, 0..1).
    void SetColor(const std::string& property, const glm::vec4& color);
    /// A colour property; "_Color" defaults to white, any other to transparent black.
    glm::vec4 GetColor(const std::string& property) const;
    /// Whether a colour property was set.
    bool HasColor(const std::string& property) const { return colors.count(property) != 0; }
    /// Sets a float property.
    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    /// A float property (0 when unset).
    float GetFloat(const std::string& property) const;
    /// The main texture (what "_MainTex" is elsewhere); none samples white.
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }
    /// The fixed point lights' diffuse light on this surface, sampled with the main texture's
    /// coordinates; a texel of 1 is LIGHT_MAP_SCALE times full light. Used at levels that bake.
    const std::shared_ptr<Texture>& LightMap() const { return lightMap; }
    void SetLightMap(std::shared_ptr<Texture> texture) { lightMap = std::move(texture); }
    static constexpr float LIGHT_MAP_SCALE = 2.0f;

private:
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, float> floats;
    std::shared_ptr<Texture> mainTexture;
    std::shared_ptr<Texture> lightMap;
};

}  // namespace engine
