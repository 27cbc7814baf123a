/*
 * Runs a target that lights on a hit and goes dark by itself. A collision starts the glow timer,
 * kicks the other body and then tells Game; ManagedUpdate counts the timer down and clears both
 * the state and the light. Blinking changes the light alone, leaving switched untouched. The two
 * looks are shared by all targets.
 */
#include "table/TableHitSwitch.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "game/PlayStats.h"
#include "persistence/SaveArchive.h"
#include "table/ElementParts.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> TableHitSwitch::propsNormal, TableHitSwitch::propsGlow;

void TableHitSwitch::Awake() {
    // Must come before Glow, which dereferences one of the two shared blocks when there is a
    // renderer.
    LampLook::Create(propsNormal, propsGlow);
    meshRenderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    switchOnSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "switchOnSpeaker");
    Glow(false);
}

namespace {
constexpr float TIMER_EPSILON = 0.001f;  // s; a smaller glow time is no time
constexpr float NO_KICK = 0.001f;        // a force at or below this kicks nothing
constexpr float KICK_SPREAD = 0.25f;     // the kick's random extra, share of force
}  // namespace

const char* TableHitSwitch::IdName(std::int32_t id) {
    static const char* const names[] = {"NITROS_N", "NITROS_I", "NITROS_T",  "NITROS_R",
                                        "NITROS_O", "NITROS_S", "EXTRA_BALL"};
    // The table is indexed by the enum's value, so names and ID must keep the same order.
    return id >= 0 && id <= EXTRA_BALL ? names[id] : "";
}

void TableHitSwitch::ManagedUpdate() {
    if (glowTimer > TIMER_EPSILON) {
        glowTimer -= engine::Time::DeltaTime();
        if (glowTimer <= 0.0f) {
            glowTimer = 0.0f;
            switched = false;
            Glow(false);
        }
    }
}

void TableHitSwitch::OnCollisionBegin(const engine::Collision& collision) {
    PlayStats::Get().Hit(std::string("target:") + IdName(id));
    // Lit before Game is told, so the rules already see this target switched.
    SwitchOn(true);
    if (force > NO_KICK && collision.otherBody != nullptr) {
        // The kick varies between force and 1.25 times force: a force of 2 gives 2 to 2.5 units/s.
        // The minus sign below points it along local -z, turned into world space.
        const float length = force + ElementParts::Uniform(0.0f, KICK_SPREAD * force);
        ElementParts::BounceFirst(collision, collision.normal);
        collision.otherBody->AddVelocityChange(
            GetTransform().TransformDirection(engine::Vector3(0.0f, 0.0f, -length)));
    }
    if (Game::instance != nullptr) {
        Game::instance->CollisionWithHitSwitch(id);
    }
}

void TableHitSwitch::SaveRecord(SaveArchive& a) {
    bool loaded = switched;
    // The saved state goes through a local and reaches switched and the light when loading; the
    // timer follows, so a target saved while lit resumes its countdown.
    a.Value(loaded);
    a.Value(glowTimer);
    if (a.Loading()) {
        switched = loaded;
        Glow(switched);
    }
}

void TableHitSwitch::SwitchOn(bool playSound) {
    glowTimer = GLOW_TIME;
    switched = true;
    Glow(true);
    if (playSound) {
        ElementParts::Play(switchOnSpeaker);
    }
}

void TableHitSwitch::SwitchOff() {
    // Zeroing the timer ends the countdown, so no later frame acts on the earlier hit.
    glowTimer = 0.0f;
    switched = false;
    Glow(false);
}

void TableHitSwitch::SetSwitched(bool v) {
    // Leaves glowTimer alone: with no countdown running, a target set on here stays lit until
    // another call changes it.
    switched = v;
    Glow(v);
}

void TableHitSwitch::Glow(bool g) {
    glow = g;
    if (meshRenderer != nullptr) {
        meshRenderer->SetPropertyBlock(g ? *propsGlow : *propsNormal);
    }
}
