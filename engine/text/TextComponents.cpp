/*
 * Passes the component registry on to TextMesh, which registers itself.
 */
#include "engine/text/TextComponents.h"

#include "engine/text/TextMesh.h"

namespace engine {

void RegisterTextComponents(ComponentRegistry& registry) {
    TextMesh::Register(registry);
}

}  // namespace engine
