#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/scene/FieldContext.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool IsComment(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

class Builder {
public:
    Builder(Scene& scene, const std::string& file, const ComponentRegistry& registry)
        : scene(scene), file(file), registry(registry), context(scene, file, deferred) {}

    void BuildDocument(const Json& document, Object& parent) {
        if (!document.is_object()) {
            Fail("", "", "a scene file is a JSON object with an \"objects\" array");
        }
        for (const auto& [key, value] : document.items()) {
            if (key == "objects" || IsComment(key)) {
                continue;
            }
            const ComponentRegistry::SectionReader* section = registry.FindSection(key);
            if (section == nullptr) {
                Fail("", key, "unknown top-level section \"" + key + "\"");
            }
            (*section)(scene, value, file);
        }
        auto objects = document.find("objects");
        if (objects != document.end()) {
            if (!objects->is_array()) {
                Fail("", "objects", "\"objects\" must be an array");
            }
            for (const Json& object : *objects) {
                BuildObject(object, parent);
            }
        }
        for (std::size_t i = 0; i < deferred.size(); ++i) {
            deferred[i]();
        }
    }

private:
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field, const std::string& what) {
        std::string message = file;
        if (!objectPath.empty()) {
            message += ": object \"" + objectPath + "\"";
        }
        throw SceneError(file, objectPath, field, message + ": " + what);
    }

    static std::string ChildPath(const Object& parent, const std::string& name) {
        const std::string base = parent.Path();
        return (base == "/" ? "/" : base + "/") + name;
    }

    void BuildObject(const Json& description, Object& parent) {
        if (!description.is_object()) {
            Fail(parent.Path(), "",
                 "each object is a JSON object, got " + std::string(description.type_name()));
        }
        auto nameIt = description.find("name");
        if (nameIt == description.end() || !nameIt->is_string()) {
            Fail(ChildPath(parent, "?"), "name", "an object needs a \"name\" string");
        }
        Object& object = parent.CreateChild(nameIt->get<std::string>());
        context.SetObject(object);
        context.SetComponentType("");
        for (const auto& [key, value] : description.items()) {
            context.SetField(key);
            if (key == "name" || key == "components" || key == "children" || IsComment(key)) {
                continue;
            }
            if (key == "active") {
                bool active = true;
                FieldReader<bool>::Read(value, active, context);
                object.SetActive(active);
            } else if (key == "layer") {
                int layer = 0;
                FieldReader<int>::Read(value, layer, context);
                if (layer < 0 || layer > 31) {
                    context.Fail("layer must be in 0-31");
                }
                object.SetLayer(layer);
            } else if (key == "transform") {
                ReadTransform(value, object);
            } else {
                context.Fail("unknown object key");
            }
        }
        context.SetField("");
        auto components = description.find("components");
        if (components != description.end()) {
            if (!components->is_array()) {
                context.SetField("components");
                context.Fail("\"components\" must be an array");
            }
            for (const Json& component : *components) {
                BuildComponent(component, object);
            }
        }
        auto children = description.find("children");
        if (children != description.end()) {
            if (!children->is_array()) {
                context.SetObject(object);
                context.SetField("children");
                context.Fail("\"children\" must be an array");
            }
            for (const Json& child : *children) {
                BuildObject(child, object);
            }
        }
    }

    void ReadTransform(const Json& value, Object& object) {
        if (!value.is_object()) {
            context.Fail("expected an object with position, rotation, scale");
        }
        Pose pose;
        for (const auto& [key, entry] : value.items()) {
            context.SetField("transform." + key);
            if (key == "position") {
                FieldReader<Vector3>::Read(entry, pose.position, context);
            } else if (key == "rotation") {
                FieldReader<Quaternion>::Read(entry, pose.rotation, context);
            } else if (key == "scale") {
                if (entry.is_number()) {
                    pose.scale = Vector3(entry.get<float>());
                } else {
                    FieldReader<Vector3>::Read(entry, pose.scale, context);
                }
            } else if (!IsComment(key)) {
                context.Fail("unknown transform key");
            }
        }
        object.GetTransform().SetLocalPose(pose);
    }

    void BuildComponent(const Json& description, Object& object) {
        context.SetObject(object);
        context.SetComponentType("");
        context.SetField("");
        if (!description.is_object()) {
            context.SetField("components");
            context.Fail("each component is a JSON object with a \"type\"");
        }
        auto typeIt = description.find("type");
        if (typeIt == description.end() || !typeIt->is_string()) {
            context.SetField("type");
            context.Fail("a component needs a \"type\" string");
        }
        const std::string typeName = typeIt->get<std::string>();
        const ComponentType* type = registry.Find(typeName);
        if (type == nullptr) {
            context.SetField("type");
            context.Fail("unknown component type \"" + typeName + "\"");
        }
        context.SetComponentType(typeName);
        Component& component = object.AddComponent(type->Create());
        for (const auto& [key, value] : description.items()) {
            if (key == "type" || IsComment(key)) {
                continue;
            }
            context.SetField(key);
            type->ReadField(component, key, value, context);
        }
        context.SetField("");
    }

    Scene& scene;
    const std::string& file;
    const ComponentRegistry& registry;
    std::vector<std::function<void()>> deferred;
    FieldContext context;
};

// Ends the scene's batch however the build ends.
struct BatchGuard {
    explicit BatchGuard(Scene& scene) : scene(scene) { scene.BeginBatch(); }
    ~BatchGuard() { scene.EndBatch(); }
    Scene& scene;
};

}  // namespace

void SceneLoader::Build(Scene& scene, const nlohmann::json& document, const std::string& fileName,
                        const ComponentRegistry& registry, Object* parent) {
    BatchGuard batch(scene);
    Builder builder(scene, fileName, registry);
    builder.BuildDocument(document, parent != nullptr ? *parent : scene.Root());
}

std::unique_ptr<Scene> SceneLoader::LoadText(std::string_view text, const std::string& fileName,
                                             const ComponentRegistry& registry) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw SceneError(fileName, "", "", fileName + ": not valid JSON: " + error.what());
    }
    auto scene = std::make_unique<Scene>(std::filesystem::path(fileName).stem().string());
    Build(*scene, document, fileName, registry);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path, const ComponentRegistry& registry) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SceneError(path, "", "", path + ": cannot open the scene file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, registry);
}

std::string SceneLoader::AssetPath(std::string_view relative) {
    return std::string(KORVANE_SOURCE_DIR) + "/assets/" + std::string(relative);
}

}  // namespace engine
