/*
 * Builds the located error message for a failed field read and throws it.
 */
#include "engine/scene/FieldContext.h"

#include "engine/core/Object.h"
#include "engine/scene/SceneError.h"

namespace engine {

void FieldContext::Fail(const std::string& what) const {
    // Errors raised before SetObject was called report an empty path.
    const std::string path = object != nullptr ? object->Path() : std::string();
    std::string message = file + ": object \"" + path + "\"";
    if (!componentType.empty()) {
        message += ": component \"" + componentType + "\"";
    }
    if (!field.empty()) {
        message += ": field \"" + field + "\"";
    }
    message += ": " + what;
    // Without a current field, the component type is passed instead.
    throw SceneError(file, path, field.empty() ? componentType : field, message);
}

}  // namespace engine
