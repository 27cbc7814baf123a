#pragma once
// The scene's animation update: every animator, then every timeline player, in the order they woke,
// once a frame on the frame time. The frame runner (GameLoop) calls Update after the controller's
// frame step, so what the controller asked for this frame (a trigger, a switched-on player) plays at
// once and the picture shows it.

#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Animator;
class Scene;
class TimelinePlayer;

class AnimationSystem : public SceneSystem {
public:
    /// The scene's system (made on first use).
    static AnimationSystem& Of(Scene& scene);
    explicit AnimationSystem(Scene& scene) { (void)scene; }

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(TimelinePlayer* player);
    void Remove(TimelinePlayer* player);

    /// Advances everything by deltaTime seconds; callbacks may add or remove members on the way.
    void Update(float deltaTime);

    std::size_t AnimatorCount() const { return animators.size(); }
    std::size_t PlayerCount() const { return players.size(); }

private:
    std::vector<Animator*> animators;
    std::vector<TimelinePlayer*> players;
};

}  // namespace engine
