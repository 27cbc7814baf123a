#include "text/TextComponents.h"

#include "text/LocalizedText.h"

void RegisterTextComponents(engine::ComponentRegistry& registry) {
    LocalizedText::RegisterType(registry);
}
