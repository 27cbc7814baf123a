#include "text/TextComponents.h"

#include "engine/text/TextComponents.h"
#include "text/LocalizedText.h"

void RegisterTextComponents(engine::ComponentRegistry& registry) {
    LocalizedText::RegisterType(registry);
    engine::TextComponents::Register(registry);  // the text meshes that show the texts
}
