/*
 * Both lookups go through the owning object, so a component's constructor cannot use them.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"

namespace engine {

Transform& Component::GetTransform() const {
    return object->GetTransform();
}

Scene& Component::GetScene() const {
    return object->GetScene();
}

}  // namespace engine
