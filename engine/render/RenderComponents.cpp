/*
 * Teaches the scene loader to read cameras, lights, mesh renderers and two scene-wide sections.
 * RegisterRenderComponents ties each JSON field either directly to a member or to one of the
 * reader functions above it, which handle values needing translation, such as names or layer
 * lists. Errors inside a component go through FieldContext::Fail, while the section readers build
 * a SceneError with the file and section themselves. Named materials pass from the "materials"
 * section through MaterialLibrary to the renderers, so that section has to be read before any
 * renderer that uses its names.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MaterialReader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

void ReadClearFlags(Camera& camera, const nlohmann::json& value, FieldContext& context) {
    // Any value that is not a string turns into "" and ends in the same error as an unknown name;
    // ReadLightType does this too.
    std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name == "solidColor") {
        camera.clearFlags = ClearFlags::SolidColor;
    } else if (name == "depth") {
        camera.clearFlags = ClearFlags::DepthOnly;
    } else if (name == "nothing") {
        camera.clearFlags = ClearFlags::Nothing;
    } else {
        context.Fail("expected \"solidColor\", \"depth\" or \"nothing\"");
    }
}

void ReadCullingLayers(Camera& camera, const nlohmann::json& value, FieldContext& context) {
    std::vector<int> layers;
    FieldReader<std::vector<int>>::Read(value, layers, context);
    // The list replaces the mask instead of adding to it: [0, 3] gives 1 | 8 = 9, and an empty
    // list gives 0, which selects no layer.
    camera.cullingMask = 0;
    for (int layer : layers) {
        // The range check comes before the shift because shifting a 32-bit int by a negative
        // amount or by 32 or more is undefined.
        if (layer < 0 || layer > 31) {
            context.Fail("layer " + std::to_string(layer) + " is not in 0-31");
        }
        camera.cullingMask |= 1 << layer;
    }
}

void ReadLightType(Light& light, const nlohmann::json& value, FieldContext& context) {
    std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name == "directional") {
        light.type = Light::Type::Directional;
    } else if (name == "point") {
        light.type = Light::Type::Point;
    } else {
        context.Fail("expected \"directional\" or \"point\"");
    }
}

void ReadMaterials(MeshRenderer& renderer, const nlohmann::json& value, FieldContext& context) {
    if (!value.is_array()) {
        context.Fail("expected an array of material names or materials");
    }
    // Adapts the context to the callback MaterialReader expects. It captures the context by
    // reference, so it must not outlive this call.
    auto fail = [&context](const std::string& what) { context.Fail(what); };
    // The list in the scene replaces whatever the renderer held. Positions matter, since entry i
    // is used for sub-mesh i.
    renderer.sharedMaterials.clear();
    for (const auto& item : value) {
        if (item.is_string()) {
            // The name is resolved now, not at draw time, so the material must already be in the
            // library. An inline object in the other branch makes a new material for this entry
            // alone.
            auto material = MaterialLibrary::Find(item.get<std::string>());
            if (!material) {
                context.Fail("unknown material \"" + item.get<std::string>() + "\"");
            }
            renderer.sharedMaterials.push_back(material);
        } else {
            renderer.sharedMaterials.push_back(MaterialReader::Read(item, fail));
        }
    }
}

void ReadMaterialSection(Scene&, const nlohmann::json& value, const std::string& file) {
    if (!value.is_object()) {
        throw SceneError(file, "", "materials",
                         file + ": \"materials\": expected an object of named materials");
    }
    for (const auto& item : value.items()) {
        const std::string& name = item.key();
        const nlohmann::json& description = item.value();
        // Puts the place in front of the reader's message, for example: "materials": "steel":
        // material "color": expected numbers. The captured name is valid during this loop step
        // only, which is as long as Read needs it.
        auto fail = [&file, &name](const std::string& what) -> void {
            throw SceneError(file, "", "materials", file + ": \"materials\": \"" + name + "\": " + what);
        };
        // Materials go into the library, not into the scene passed in, which is why that parameter
        // has no name.
        MaterialLibrary::Add(name, MaterialReader::Read(description, fail));
    }
}

void ReadRenderSection(Scene&, const nlohmann::json& value, const std::string& file) {
    auto fail = [&file](const std::string& what) {
        throw SceneError(file, "", "render", file + ": \"render\": " + what);
    };
    if (!value.is_object()) {
        fail("expected an object");
    }
    for (const auto& [key, item] : value.items()) {
        // The shape is part of the condition, so an ambient light with two numbers falls through
        // to the last branch and is reported as a bad key.
        if (key == "ambientLight" && item.is_array() && (item.size() == 3 || item.size() == 4)) {
            glm::vec4 color(1.0f);
            for (std::size_t i = 0; i < item.size(); ++i) {
                // Unlike in a material colour, an entry that is not a number counts as 0 here and
                // raises no error.
                color[static_cast<int>(i)] = item[i].is_number() ? item[i].get<float>() : 0.0f;
            }
            RenderSettings::SetAmbientLight(color);
        } else if (key == "environment" && item.is_string()) {
            // Keys starting with an underscore match none of the branches and are skipped as
            // comments; an empty key is an error.
            RenderSettings::SetEnvironment(Texture::Load(item.get<std::string>()));  // missing: logged
        } else if (key.empty() || key[0] != '_') {
            fail("unknown or bad key \"" + key + "\"");
        }
    }
}

}  // namespace

// The strings are the keys used in scene files, so renaming one breaks the scenes that contain it,
// while a member can be renamed freely. "cullingMask" and "cullingLayers" are two ways to write
// the same member, as a ready mask or as a list of layer numbers.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Custom("clearFlags", ReadClearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Custom("cullingLayers", ReadCullingLayers)
        .Field("depth", &Camera::depth)
        .Field("enabled", &Camera::enabled)
        .Field("bloom", &Camera::bloom);
    registry.Register<Light>("Light")
        .Custom("lightType", ReadLightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("enabled", &Light::enabled);
    registry.Register<MeshRenderer>("MeshRenderer")
        .Custom("materials", ReadMaterials)
        .Field("enabled", &MeshRenderer::enabled);
    registry.RegisterSection("materials", ReadMaterialSection);
    registry.RegisterSection("render", ReadRenderSection);
}

}  // namespace engine
