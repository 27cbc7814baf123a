/*
 * Forwards the caller's registry to LocalizedText, which registers its own type.
 */
#include "text/TextComponents.h"

#include "text/LocalizedText.h"

void RegisterLocalizationComponents(engine::ComponentRegistry& registry) {
    LocalizedText::RegisterType(registry);
}
