#pragma once
// What a field reader knows while it reads one field of one component in a scene file: the scene,
// the object, where it is (for error messages) and a queue for references that can only be resolved
// once every object of the file exists.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Object;

class FieldContext {
public:
    FieldContext(Scene& sceneIn, const std::string& fileIn, std::vector<std::function<void()>>& deferredIn)
        : scene(sceneIn), file(fileIn), deferred(deferredIn) {}

    Scene& GetScene() const { return scene; }
    /// The object whose component is being read.
    Object& GetObject() const { return *object; }
    const std::string& File() const { return file; }
    const std::string& ComponentType() const { return componentType; }
    const std::string& Field() const { return field; }

    /// Runs resolve after every object and component of the file exists (object references).
    void Defer(std::function<void()> resolve) const { deferred.push_back(std::move(resolve)); }
    /// Throws SceneError: "<file>: object "<path>": component "<type>": field "<field>": <what>".
    [[noreturn]] void Fail(const std::string& what) const;

    void SetObject(Object& current) { object = &current; }
    void SetComponentType(std::string type) { componentType = std::move(type); }
    void SetField(std::string name) { field = std::move(name); }

private:
    Scene& scene;
    const std::string& file;
    std::vector<std::function<void()>>& deferred;
    Object* object = nullptr;
    std::string componentType;
    std::string field;
};

}  // namespace engine
