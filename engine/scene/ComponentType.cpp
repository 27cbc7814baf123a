/*
 * Maps field names to setters and applies them to components.
 */
#include "engine/scene/ComponentType.h"

namespace engine {

void ComponentType::AddField(std::string field, FieldSetter setter) {
    // Re-registering a field replaces its setter but keeps its original place in the order.
    if (fields.count(field) == 0) {
        fieldOrder.push_back(field);
    }
    fields[std::move(field)] = std::move(setter);
}

void ComponentType::ReadField(Component& component, const std::string& field, const nlohmann::json& value,
                              FieldContext& context) const {
    auto it = fields.find(field);
    if (it == fields.end()) {
        // Fail throws, so the end iterator is never dereferenced.
        context.Fail("unknown field");
    }
    it->second(component, value, context);
}

}  // namespace engine
