#pragma once
// Builds the objects of a parsed scene file into a scene, all at once or a few objects per frame
// (background loading without threads). Sections run first; references between objects are
// resolved when the last object is built. Failures throw SceneError (file, object path, field).

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldContext.h"

namespace engine {

class Scene;
class Object;

class SceneBuilder {
public:
    /// Starts building document under parent (the root when nullptr). Opens a batch on the scene
    /// so that no Awake runs before the build is complete.
    SceneBuilder(Scene& scene, nlohmann::json document, std::string file, const ComponentRegistry& registry,
                 Object* parent = nullptr);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Builds up to maxObjects more objects (at least one); true once everything is built.
    bool Advance(std::size_t maxObjects);
    /// Builds the rest.
    void Finish();
    bool IsDone() const { return done; }
    /// Objects built so far over all objects of the file, 0..1.
    float Fraction() const;

private:
    struct Pending {
        const nlohmann::json* description;
        Object* parent;
    };

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field, const std::string& what);
    void BuildObject(const nlohmann::json& description, Object& parent);
    void ReadTransform(const nlohmann::json& value, Object& object);
    void BuildComponent(const nlohmann::json& description, Object& object);
    void Complete();
    static std::size_t CountObjects(const nlohmann::json& objects);

    Scene& scene;
    nlohmann::json document;
    std::string file;
    const ComponentRegistry& registry;
    std::vector<std::function<void()>> deferred;
    FieldContext context;
    std::vector<Pending> stack;  // objects still to build, the next on top
    std::size_t total = 0;
    std::size_t built = 0;
    bool done = false;
    bool batchOpen = false;
};

}  // namespace engine
