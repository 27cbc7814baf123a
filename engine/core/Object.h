#pragma once
// A scene object: a name, an active flag, a layer (0-31), a Transform, components and children.
// Objects live in a Scene's tree and are created and destroyed through it (or CreateChild); they are
// found by path, relative to an object or, for paths beginning with "/", from the scene root.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace engine {

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf; }
    /// Active and every ancestor active.
    bool ActiveInHierarchy() const;
    /// Sets the own flag; components of objects whose ActiveInHierarchy changes hear OnActiveChanged.
    void SetActive(bool active);

    /// Layer 0-31 (collision filters and ray-cast masks use 1 << layer).
    int Layer() const { return layer; }
    /// Throws std::out_of_range outside 0-31.
    void SetLayer(int newLayer);
    /// Counts layer changes of any object (physics re-filters when it moves on).
    static std::uint64_t LayerStamp() { return layerStamp; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return scene; }

    /// Parent object; nullptr only for the scene's root.
    Object* Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    Object& Child(std::size_t index) const { return *children.at(index); }
    /// First direct child with this name, or nullptr.
    Object* FindChild(std::string_view childName) const;
    /// Creates an empty child at the end of the children list (identity local transform).
    Object& CreateChild(std::string childName);
    /// Moves this object under newParent; keepWorld keeps its world pose, else its local pose.
    void SetParent(Object& newParent, bool keepWorld = true);
    /// True when other is this object or one of its ancestors.
    bool IsDescendantOf(const Object& other) const;

    /// Full path from the scene root, e.g. "/table/hand1Axis/hand1" (the root itself is "/").
    std::string Path() const;
    /// Finds "a/b/c" child by child from this object; a path beginning with "/" starts at the scene
    /// root. Empty segments are skipped; returns nullptr when any segment is missing.
    Object* FindOptional(std::string_view path) const;
    /// FindOptional that throws ObjectNotFoundError naming the full path when the object is missing.
    Object& FindRequired(std::string_view path) const;

    /// Adds a component; the scene runs its Awake (and Start once the scene has started).
    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// First component of type T (or derived) on this object, or nullptr.
    template <class T>
    T* GetComponentOptional() const;
    /// GetComponentOptional that throws ObjectNotFoundError naming this object and the type.
    template <class T>
    T& RequireComponent() const;
    /// The T on the object at path (as FindRequired); a missing object or component throws
    /// ObjectNotFoundError naming the path. The scene contract's lookups use it: a miss is a broken scene.
    template <class T>
    T& RequireComponentAt(std::string_view path) const {
        return FindRequired(path).RequireComponent<T>();
    }
    /// First T on this object or its descendants, depth first in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const;
    /// Every T on this object and its descendants, depth first in hierarchy order (this object first).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;

private:
    friend class Scene;

    template <class T>
    void CollectComponents(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;
    void NotifyActiveChanged(bool wasActive);
    [[noreturn]] void ThrowMissingComponent(const std::string& typeName) const;

    Scene& scene;
    std::string name;
    bool activeSelf = true;
    int layer = 0;
    Transform transform;
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    static inline std::uint64_t layerStamp = 0;
};

template <class T>
T* Object::GetComponentOptional() const {
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
T& Object::RequireComponent() const {
    T* found = GetComponentOptional<T>();
    if (found == nullptr) {
        ThrowMissingComponent(TypeName<T>());
    }
    return *found;
}

template <class T>
void Object::CollectComponents(std::vector<T*>& found, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeSelf) {
        return;
    }
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            found.push_back(typed);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : children) {
        if (firstOnly && !found.empty()) {
            return;
        }
        child->CollectComponents(found, includeInactive, firstOnly);
    }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectComponents(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectComponents(found, includeInactive, false);
    return found;
}

}  // namespace engine
