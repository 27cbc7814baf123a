/*
 * Drives clips that scale an object and call its owner back at set times. SetInteger and
 * SetTrigger both end in Play, which looks the name up in a table shared by all animators and runs
 * an Update of zero seconds. UpdateAll then advances the registered animators, and Update fires
 * due events, applies the scale and handles the clip's end. The table is loaded when the first
 * animator is constructed, and clip pointers into it stay valid because it never changes
 * afterwards.
 */
#include "hud/WidgetAnimator.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/scene/SceneLoader.h"

namespace {

using ClipTable = std::map<std::string, std::map<std::string, WidgetAnimator::Clip>>;

ClipTable LoadClips() {
    const nlohmann::json document =
        engine::SceneLoader::ReadFile(engine::SceneLoader::AssetPath("hud/widget_clips.json"));
    ClipTable table;
    for (const auto& [kind, clips] : document.items()) {
        if (!clips.is_object()) {
            continue;  // the file's comment
        }
        for (const auto& [name, data] : clips.items()) {
            WidgetAnimator::Clip clip;
            clip.length = data.at("length").get<float>();
            clip.scaleFrom = data.at("scale").at(0).get<float>();
            clip.scaleTo = data.at("scale").at(1).get<float>();
            clip.hideAtEnd = data.value("hideAtEnd", false);
            clip.next = data.value("next", std::string());
            for (const nlohmann::json& event : data.at("events")) {
                clip.events.push_back({event.at("time").get<float>(), event.at("call").get<std::string>()});
            }
            // Update walks the events with a single index and stops at the first one not yet due,
            // so they must be in time order.
            std::sort(clip.events.begin(), clip.events.end(),
                      [](const auto& a, const auto& b) { return a.time < b.time; });
            table[kind][name] = std::move(clip);
        }
    }
    return table;
}

// Parsed once per process, like the other shared assets.
const ClipTable& Clips() {
    static const ClipTable table = LoadClips();
    return table;
}

std::vector<WidgetAnimator*>& Animators() {
    static std::vector<WidgetAnimator*> animators;
    return animators;
}

const int STATE_HASH = WidgetAnimator::StringToHash("state");

}  // namespace

int WidgetAnimator::StringToHash(const std::string& name) {
    return static_cast<int>(std::hash<std::string>{}(name)&0x7fffffff);
}

WidgetAnimator::WidgetAnimator(std::string widgetKind, engine::Object& widgetObject,
                               std::function<void(const std::string&)> callMethod,
                               std::function<void(bool)> showMeshes)
    : kind(std::move(widgetKind)),
      object(widgetObject),
      callback(std::move(callMethod)),
      show(std::move(showMeshes)),
      baseScale(widgetObject.GetTransform().LocalScale()) {
    // Rejecting an unknown kind here lets Play use at() without a check. Registration comes
    // afterwards, so a throwing constructor leaves no dead pointer in the list.
    if (Clips().find(kind) == Clips().end()) {
        throw std::runtime_error("no widget clips for " + kind);
    }
    Animators().push_back(this);
}

WidgetAnimator::~WidgetAnimator() {
    auto& all = Animators();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void WidgetAnimator::SetInteger(int parameter, int value) {
    if (parameter != STATE_HASH) {
        return;
    }
    state = value;
    Play(std::to_string(value));
}

int WidgetAnimator::GetInteger(int parameter) const {
    return parameter == STATE_HASH ? state : 0;
}

void WidgetAnimator::SetTrigger(int parameter) {
    if (parameter == StringToHash("click")) {
        Play("click");
    }
}

void WidgetAnimator::Play(const std::string& name) {
    const auto& clips = Clips().at(kind);
    auto found = clips.find(name);
    // A name without a clip stops the current one and leaves meshes and scale as they are;
    // SetInteger has still stored the value.
    clip = found == clips.end() ? nullptr : &found->second;
    generation += 1;
    time = 0.0f;
    nextEvent = 0;
    if (clip != nullptr) {
        show(true);
        Apply(0.0f);
        Update(0.0f);  // events at time 0 fire at once
    }
}

void WidgetAnimator::Update(float dt) {
    if (clip == nullptr) {
        return;
    }
    const Clip* playing = clip;
    const unsigned playingGeneration = generation;
    // Clamping makes the last step land exactly on the end: at 0.45 s of a 0.5 s clip, a step of
    // 0.1 gives 0.5 and a fraction of 1. The excess is not carried into the next clip.
    time = std::min(time + dt, playing->length);
    while (nextEvent < playing->events.size() && playing->events[nextEvent].time <= time) {
        const std::string& call = playing->events[nextEvent++].call;
        callback(call);
        if (generation != playingGeneration) {
            return;  // the callback started another clip
        }
    }
    Apply(playing->length > 0.0f ? time / playing->length : 1.0f);
    if (time < playing->length) {
        return;
    }
    clip = nullptr;
    if (playing->hideAtEnd) {
        show(false);
    }
    if (!playing->next.empty()) {
        // The next name must begin with a number, since std::stoi throws on a name such as click.
        state = std::stoi(playing->next);
        Play(playing->next);
    }
}

void WidgetAnimator::Apply(float t) const {
    // With scaleFrom 0.5, scaleTo 1 and t 0.25 the factor is 0.625. It multiplies the scale saved
    // at construction, so repeated steps do not compound.
    const float scale = clip->scaleFrom + (clip->scaleTo - clip->scaleFrom) * t;
    object.GetTransform().SetLocalScale(baseScale * scale);
}

void WidgetAnimator::UpdateAll(float dt) {
    // A callback may create or free animators: step a copy, skipping any freed meanwhile.
    const std::vector<WidgetAnimator*> current = Animators();
    for (WidgetAnimator* animator : current) {
        const auto& all = Animators();
        if (std::find(all.begin(), all.end(), animator) != all.end()) {
            animator->Update(dt);
        }
    }
}
