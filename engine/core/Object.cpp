/*
 * Keeps the object tree, in which a parent owns its children and each child holds a plain pointer
 * back. Path lookups walk down the tree by name, while the active state and full paths are worked
 * out by walking up, so nothing has to be updated when an ancestor changes. New components are
 * handed to the scene, which may run their Awake and Start before AddComponent returns.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/ObjectNotFoundError.h"
#include "engine/core/Scene.h"

namespace engine {

Object::Object(Scene& sceneIn, std::string nameIn)
    : scene(sceneIn), name(std::move(nameIn)), transform(*this) {}

Object::~Object() {
    // Children first, then our components, mirroring the OnDestroy order.
    children.clear();
    components.clear();
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o != nullptr; o = o->parent) {
        if (!o->activeSelf) {
            return false;
        }
    }
    return true;
}

void Object::SetActive(bool active) {
    if (active == activeSelf) {
        return;
    }
    // Read before the flag changes. Under an inactive parent both readings are false, so nobody is
    // notified.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    if (ActiveInHierarchy() != wasActive) {
        NotifyActiveChanged(wasActive);
    }
}

// Reports the opposite of wasActive as the new state, so call it only when the effective state has
// really flipped. Switching /a off tells /a and /a/b false; if b's own flag was already off, only
// /a hears it.
void Object::NotifyActiveChanged(bool wasActive) {
    // Children whose own flag is off stay inactive either way and hear nothing.
    if (!activeSelf && !wasActive) {
        return;
    }
    for (auto& component : components) {
        if (component->awake && !component->destroyed) {
            component->OnActiveChanged(!wasActive);
        }
    }
    for (auto& child : children) {
        if (child->activeSelf) {
            child->NotifyActiveChanged(wasActive);
        }
    }
}

void Object::SetLayer(int newLayer) {
    if (newLayer < 0 || newLayer > 31) {
        throw std::out_of_range("layer " + std::to_string(newLayer) + " of \"" + Path() +
                                "\" is not in 0-31");
    }
    if (layer != newLayer) {
        layer = newLayer;
        // One counter is shared by all objects, and setting the same layer again leaves it alone.
        ++layerStamp;
    }
}

Object* Object::FindChild(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) {
            return child.get();
        }
    }
    return nullptr;
}

Object& Object::CreateChild(std::string childName) {
    children.push_back(std::make_unique<Object>(scene, std::move(childName)));
    // This reference stays valid when the list grows, because the list holds pointers and the
    // object itself does not move.
    Object& child = *children.back();
    child.parent = this;
    return child;
}

bool Object::IsDescendantOf(const Object& other) const {
    for (const Object* o = this; o != nullptr; o = o->parent) {
        if (o == &other) {
            return true;
        }
    }
    return false;
}

void Object::SetParent(Object& newParent, bool keepWorld) {
    // The root has no parent and cannot be moved; the call is ignored.
    if (parent == nullptr || &newParent == parent) {
        return;
    }
    // Prevents a cycle in the tree. An object counts as its own descendant here, so moving it
    // under itself throws too.
    if (newParent.IsDescendantOf(*this)) {
        throw std::invalid_argument("cannot move \"" + Path() + "\" under its own descendant \"" +
                                    newParent.Path() + "\"");
    }
    // Must be read while the old parent is still linked, since the world pose is computed through
    // it.
    const Pose world = transform.WorldPose();
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    // Taking ownership first keeps this object alive; erasing the slot while it still owned the
    // object would delete it.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    newParent.children.push_back(std::move(self));
    parent = &newParent;
    if (keepWorld) {
        // Restores position and rotation only. The local scale is kept as it was.
        transform.SetWorldPose(world.position, world.rotation);
    }
}

std::string Object::Path() const {
    if (parent == nullptr) {
        return "/";
    }
    std::string path;
    for (const Object* o = this; o->parent != nullptr; o = o->parent) {
        path.insert(0, "/" + o->name);
    }
    return path;
}

Object* Object::FindOptional(std::string_view path) const {
    const Object* current = this;
    if (!path.empty() && path.front() == '/') {
        current = &scene.Root();
    }
    // Takes one segment per round: "/a//b" gives "", "a", "", "b", and the empty ones are skipped.
    // An empty path returns this object, and "/" returns the root.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty()) {
            continue;
        }
        current = current->FindChild(segment);
        if (current == nullptr) {
            return nullptr;
        }
    }
    return const_cast<Object*>(current);
}

Object& Object::FindRequired(std::string_view path) const {
    Object* found = FindOptional(path);
    if (found == nullptr) {
        std::string full;
        if (!path.empty() && path.front() == '/') {
            full = std::string(path);
        } else {
            full = Path();
            // The root's path already ends in a slash, so "hand" is reported as "/hand" from the
            // root and as "/table/hand" from /table.
            if (full != "/") {
                full += "/";
            }
            full += path;
        }
        throw ObjectNotFoundError(full, "scene object not found: \"" + full + "\" (looked up as \"" +
                                            std::string(path) + "\" from \"" + Path() + "\")");
    }
    return *found;
}

Component& Object::AddComponent(std::unique_ptr<Component> component) {
    component->object = this;
    components.push_back(std::move(component));
    // Taken before Register, because an Awake run there may add more components to this object,
    // and back() would then be a different one.
    Component& added = *components.back();
    scene.Register(added);
    return added;
}

void Object::ThrowMissingComponent(const std::string& typeName) const {
    const std::string where = Path() + " [" + typeName + "]";
    throw ObjectNotFoundError(where, "component " + typeName + " not found on \"" + Path() + "\"");
}

}  // namespace engine
