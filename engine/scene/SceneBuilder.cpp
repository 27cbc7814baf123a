/*
 * Turns a parsed scene document into objects of a scene, in steps the caller can spread out. The
 * constructor opens a batch, runs the section readers and stacks the root objects; Advance pops
 * entries, and BuildObject creates each object with its keys and components, then pushes its
 * children. When the stack runs empty, Complete runs the deferred actions and closes the batch.
 * The stack points into the builder's own document, which must not change during a build. A shared
 * FieldContext is kept up to date so that a failed read can name its place.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool IsComment(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

// The root's path is already "/", so it gets no second slash: "/" and "ball" give "/ball",
// "/table" and "ball" give "/table/ball".
std::string ChildPath(const Object& parent, const std::string& name) {
    const std::string base = parent.Path();
    return (base == "/" ? "/" : base + "/") + name;
}

}  // namespace

SceneBuilder::SceneBuilder(Scene& sceneIn, nlohmann::json documentIn, std::string fileIn,
                           const ComponentRegistry& registryIn, Object* parent)
    : scene(sceneIn),
      document(std::move(documentIn)),
      file(std::move(fileIn)),
      registry(registryIn),
      context(sceneIn, file, deferred) {
    // The batch opens before any section reader or object touches the scene; batchOpen tells the
    // destructor that it still has to be closed.
    scene.BeginBatch();
    batchOpen = true;
    if (!document.is_object()) {
        Fail("", "", "a scene file is a JSON object with an \"objects\" array");
    }
    // nlohmann::json keeps object keys sorted, so sections run in alphabetical order, not in the
    // order of the file.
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
    Object& under = parent != nullptr ? *parent : scene.Root();
    auto objects = document.find("objects");
    if (objects != document.end()) {
        if (!objects->is_array()) {
            Fail("", "objects", "\"objects\" must be an array");
        }
        total = CountObjects(*objects);
        // Pushed in reverse so that the first object ends up on top. With roots A and B, and A1
        // and A2 under A, the build order is A, A1, A2, B.
        for (auto it = objects->rbegin(); it != objects->rend(); ++it) {
            stack.push_back({&*it, &under});
        }
    }
}

SceneBuilder::~SceneBuilder() {
    if (batchOpen) {
        scene.EndBatch();
    }
}

std::size_t SceneBuilder::CountObjects(const nlohmann::json& objects) {
    std::size_t count = 0;
    for (const Json& object : objects) {
        ++count;
        if (object.is_object()) {
            auto children = object.find("children");
            if (children != object.end() && children->is_array()) {
                count += CountObjects(*children);
            }
        }
    }
    return count;
}

float SceneBuilder::Fraction() const {
    if (done) {
        return 1.0f;
    }
    // The extra 1 keeps the value below 1 until Complete has run: 3 of 4 objects give 3 / 5 = 0.6.
    return total == 0 ? 0.0f : static_cast<float>(built) / static_cast<float>(total + 1);
}

bool SceneBuilder::Advance(std::size_t maxObjects) {
    for (std::size_t i = 0; i < std::max<std::size_t>(maxObjects, 1) && !stack.empty(); ++i) {
        // Copied, not referenced: BuildObject pushes children, which can reallocate the stack.
        const Pending next = stack.back();
        stack.pop_back();
        BuildObject(*next.description, *next.parent);
        ++built;
    }
    // Reached in the same call as the last object, or in the first call when there are no objects;
    // done keeps Complete from running twice.
    if (stack.empty() && !done) {
        Complete();
    }
    return done;
}

void SceneBuilder::Finish() {
    // One pass may not be enough, since objects push children: for a root with three children,
    // Advance(2) builds the root and one child, then Advance(3) does the rest.
    while (!Advance(stack.size() + 1)) {
    }
}

void SceneBuilder::Complete() {
    // A deferred action may refer to any object of the file, so it waits until all exist; it runs
    // while the batch is still open.
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        deferred[i]();
    }
    deferred.clear();
    done = true;
    // Cleared before EndBatch so that the destructor does not end the batch a second time if
    // EndBatch throws.
    batchOpen = false;
    scene.EndBatch();
}

void SceneBuilder::Fail(const std::string& objectPath, const std::string& field, const std::string& what) {
    std::string message = file;
    if (!objectPath.empty()) {
        message += ": object \"" + objectPath + "\"";
    }
    throw SceneError(file, objectPath, field, message + ": " + what);
}

void SceneBuilder::BuildObject(const nlohmann::json& description, Object& parent) {
    if (!description.is_object()) {
        Fail(parent.Path(), "", "each object is a JSON object, got " + std::string(description.type_name()));
    }
    auto nameIt = description.find("name");
    if (nameIt == description.end() || !nameIt->is_string()) {
        Fail(ChildPath(parent, "?"), "name", "an object needs a \"name\" string");
    }
    Object& object = parent.CreateChild(nameIt->get<std::string>());
    context.SetObject(object);
    context.SetComponentType("");
    // The object's own keys come first, then components, then children, whatever their order in
    // the file. A component therefore joins an object whose layer, active flag and transform are
    // already set.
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
        for (const nlohmann::json& component : *components) {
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
        // Built next, in order: pushed last first.
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            stack.push_back({&*it, &object});
        }
    }
}

void SceneBuilder::ReadTransform(const nlohmann::json& value, Object& object) {
    if (!value.is_object()) {
        context.Fail("expected an object with position, rotation, scale");
    }
    // Keys left out keep the defaults of Pose; the pose is applied once, after all entries are
    // read.
    Pose pose;
    for (const auto& [key, entry] : value.items()) {
        context.SetField("transform." + key);
        if (key == "position") {
            FieldReader<Vector3>::Read(entry, pose.position, context);
        } else if (key == "rotation") {
            FieldReader<Quaternion>::Read(entry, pose.rotation, context);
        } else if (key == "scale") {
            // A single number scales evenly: 2 becomes (2, 2, 2).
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

void SceneBuilder::BuildComponent(const nlohmann::json& description, Object& object) {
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
    // The component is added first and its fields are then read into it in place, in alphabetical
    // order of their keys.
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

}  // namespace engine
