/*
 * Connects animation assets to scene loading in two stages. While a field is read, its file is
 * loaded; the binding or checking against objects is deferred until the scene's objects exist.
 * Errors from either stage go to the field's context, so they are reported against the scene entry
 * that caused them.
 */
#include "engine/anim/AnimComponents.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("enabled", &Animator::enabled)
        .Custom("controller", [](Animator& animator, const nlohmann::json& value, FieldContext& context) {
            if (!value.is_string()) {
                context.Fail("expected the path of an animator controller file under assets/");
            }
            std::shared_ptr<const AnimatorController> controller;
            try {
                controller = AnimatorController::Load(value.get<std::string>());
            } catch (const std::runtime_error& e) {
                context.Fail(e.what());
            }
            // Bound once every object of the file exists: curves may animate children, events call
            // methods of components listed after the animator.
            context.Defer([&animator, controller, context] {
                // This runs after the reader has returned, so the controller and the context are
                // captured by value. The animator is held by reference and must still exist at
                // that point.
                try {
                    animator.SetController(controller);
                } catch (const std::runtime_error& e) {
                    context.Fail(e.what());
                }
            });
        });
    registry.Register<TimelinePlayer>("TimelinePlayer").Field("enabled", &TimelinePlayer::enabled);
}

void FieldReader<std::shared_ptr<const Timeline>>::Read(const nlohmann::json& value,
                                                        std::shared_ptr<const Timeline>& out,
                                                        const FieldContext& context) {
    // An explicit null means no timeline: the field is cleared and no check is deferred.
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_string()) {
        context.Fail("expected the path of a timeline file under assets/");
    }
    try {
        out = Timeline::Load(value.get<std::string>());
    } catch (const std::runtime_error& e) {
        context.Fail(e.what());
    }
    // The deferred check keeps its own shared pointer, because out refers to the caller's field
    // and may not be used once this call has ended.
    std::shared_ptr<const Timeline> timeline = out;
    context.Defer([timeline, context] {
        try {
            timeline->Check(context.GetObject());
        } catch (const std::runtime_error& e) {
            context.Fail(e.what());
        }
    });
}

}  // namespace engine
