/*
 * Looks up the callable methods and animated fields registered for a component's class.
 */
#include "engine/scene/ComponentMembers.h"

#include <typeinfo>

namespace engine {

ComponentMembers& ComponentMembers::Global() {
    static ComponentMembers members;
    return members;
}

const ComponentMembers::ClassMembers* ComponentMembers::Find(const Component& component) const {
    // typeid gives the object's runtime class, and only that exact class is looked up: members
    // registered for a base class are not found through a derived one.
    auto it = classes.find(std::type_index(typeid(component)));
    return it == classes.end() ? nullptr : &it->second;
}

const ComponentMembers::Method* ComponentMembers::FindMethod(const Component& component,
                                                             std::string_view name) const {
    const ClassMembers* members = Find(component);
    if (members == nullptr) {
        return nullptr;
    }
    auto it = members->methods.find(name);
    return it == members->methods.end() ? nullptr : &it->second;
}

}  // namespace engine
