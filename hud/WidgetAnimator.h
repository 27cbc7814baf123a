#pragma once
// The animator of a menu widget: an integer parameter "state" and a trigger "click" select a clip of
// the widget's class from assets/hud/widget_clips.json; a clip scales the widget's object over its
// length, shows its meshes while it plays, may hide them at its end, calls the widget back by method
// name at marked times and may chain into another clip. The HUD steps every animator once per frame
// (Hud::ManagedUpdate). Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {
class Object;
}

class WidgetAnimator {
public:
    struct Event {
        float time = 0.0f;  ///< s into the clip
        std::string call;   ///< the widget's method
    };
    struct Clip {
        float length = 0.0f;  ///< s
        float scaleFrom = 1.0f, scaleTo = 1.0f;
        bool hideAtEnd = false;
        std::string next;  ///< clip played when this one ends; empty: none
        std::vector<Event> events;
    };

    /// The hash of a parameter name ("state", "click"), as the widgets keep it.
    static int StringToHash(const std::string& name);

    /// kind: the widget class's entry in the clip file; object: what the clips scale and show;
    /// callback: runs the widget's method of the given name; show: shows or hides the widget's meshes.
    WidgetAnimator(std::string widgetKind, engine::Object& widgetObject,
                   std::function<void(const std::string&)> callMethod, std::function<void(bool)> showMeshes);
    ~WidgetAnimator();
    WidgetAnimator(const WidgetAnimator&) = delete;
    WidgetAnimator& operator=(const WidgetAnimator&) = delete;

    /// Plays the clip of the value (the parameter "state"), restarting it when it plays already.
    void SetInteger(int parameter, int value);
    int GetInteger(int parameter) const;
    /// Plays the clip of the trigger.
    void SetTrigger(int parameter);
    /// Advances the clip by dt seconds, firing the events whose times it passes.
    void Update(float dt);
    /// Whether a clip is playing.
    bool IsPlaying() const { return clip != nullptr; }

    /// Steps every animator (the HUD's frame hook).
    static void UpdateAll(float dt);

private:
    void Play(const std::string& name);
    void Apply(float t) const;

    std::string kind;
    engine::Object& object;
    std::function<void(const std::string&)> callback;
    std::function<void(bool)> show;
    engine::Vector3 baseScale{1.0f};
    int state = 0;
    const Clip* clip = nullptr;
    float time = 0.0f;
    std::size_t nextEvent = 0;
    unsigned generation = 0;  ///< counts clip starts, so a callback that starts one ends the old
};
