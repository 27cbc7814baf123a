#include "engine/text/TextComponents.h"

#include "engine/text/TextMesh.h"

namespace engine {

void TextComponents::Register(ComponentRegistry& registry) {
    TextMesh::Register(registry);
}

}  // namespace engine
