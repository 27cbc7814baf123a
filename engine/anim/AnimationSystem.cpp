/*
 * Holds raw pointers to animators and timeline players and steps them in Update, animators first.
 * Remove only nulls an entry, so positions stay put during a walk, and Update drops the holes once
 * both walks are done.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Scene.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(Scene& scene) {
    return scene.System<AnimationSystem>();
}

void AnimationSystem::Add(Animator* animator) {
    animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    // Left as a hole while an update walks the list; holes are dropped at its end.
    std::replace(animators.begin(), animators.end(), animator, static_cast<Animator*>(nullptr));
}

void AnimationSystem::Add(TimelinePlayer* player) {
    players.push_back(player);
}

void AnimationSystem::Remove(TimelinePlayer* player) {
    std::replace(players.begin(), players.end(), player, static_cast<TimelinePlayer*>(nullptr));
}

void AnimationSystem::Update(float deltaTime) {
    // By index, with the size read anew each pass: an Add from a callback may reallocate the
    // vector, and the newcomer is reached in this same walk.
    for (std::size_t i = 0; i < animators.size(); ++i) {
        if (animators[i] != nullptr) {
            animators[i]->Update(deltaTime);
        }
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (players[i] != nullptr) {
            players[i]->Update(deltaTime);
        }
    }
    std::erase(animators, nullptr);
    std::erase(players, nullptr);
}

}  // namespace engine
