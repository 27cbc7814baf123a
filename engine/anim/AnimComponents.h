#pragma once
// Registers the animation components ("Animator", "TimelinePlayer") and offers the scene-file reader
// of timeline fields: a std::shared_ptr<const engine::Timeline> member reads an assets/ path
// ("anim/tutorial.timeline.json"), loads it once, and checks when the scene is built that its tracks
// and signals find their objects, fields and methods on the component's object.

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/scene/FieldReader.h"

namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

template <>
struct FieldReader<std::shared_ptr<const Timeline>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<const Timeline>& out,
                     const FieldContext& context);
};

}  // namespace engine
