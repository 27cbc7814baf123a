/*
 * Turns a JSON path into the object it names, starting the search from the context's object; null
 * gives no object where the caller allows it, and a path that finds nothing is reported by name.
 */
#include "engine/scene/FieldReader.h"

namespace engine::detail {

Object* ResolvePath(const nlohmann::json& value, const FieldContext& context, bool allowNull) {
    if (value.is_null()) {
        if (!allowNull) {
            context.Fail("a path is required");
        }
        return nullptr;
    }
    const std::string path = value.get<std::string>();
    Object* found = context.GetObject().FindOptional(path);
    if (found == nullptr) {
        context.Fail("no object at \"" + path + "\"");
    }
    return found;
}

}  // namespace engine::detail
