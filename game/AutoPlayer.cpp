#include "game/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "table/TableSensor.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {
constexpr float BALL_RADIUS = 0.135f;         // units
constexpr float STILL_SPEED = 0.2f;           // units/s: the ball waits on the plunger
constexpr float NUDGE_AFTER = 2.0f;           // s of standing still before a nudge
constexpr float PREDICT_STEP = 0.01f;         // s between predicted ball positions
constexpr float ZONE_HEIGHT = 0.3f;           // units above or below the flipper that still count
constexpr float ZONE_MARGIN_DEGREES = 12.0f;  // the zone reaches this far past each end of the swing
constexpr float LANE_WATCH_Z = 2.5f;          // world z above which a rising ball is read for its lane
constexpr float LANE_REACH = 0.6f;            // units across from a lane's lamp that still pick that lane
constexpr float LANE_TAP = 0.05f;             // s a lane-change tap is held
constexpr float FLIPPER_CLEAR = 0.3f;         // s in which the tapped side's flippers must not meet the ball
constexpr float SHORTEST_PULL = 0.3f;         // s; pull k lasts SHORTEST_PULL + k * PULL_STEP
constexpr float PULL_STEP = 0.05f;            // s (the last, 0.65 s, is a full pull)
constexpr float LAUNCH_WATCH = 4.0f;          // s after a launch in which an RPM lane counts for its pull
constexpr float EXPLORE = 0.25f;              // share of pulls chosen at random
constexpr float REST_SPEED = 0.5f;            // units/s: a cradled ball this slow rests
constexpr float REST_TIME = 0.2f;             // s of rest before the bot lets the ball roll
constexpr float CATCH_SPEED = 8.0f;           // units/s: a ball this slow is caught on a raised flipper
constexpr float HUB_REACH = 0.8f;             // units from a flipper's pivot where a cradled ball rests
constexpr float CATCH_AHEAD = 0.3f;           // s: the flipper is raised this long before the ball meets it
constexpr float LONGEST_HOLD = 4.0f;          // s a cradle is held at most
constexpr float DELAY_STEP = 0.05f;           // s; delay k after the release lasts k * DELAY_STEP
constexpr float AIMED_FLIP = 0.25f;           // s an aimed flip is held
constexpr float SHOT_WATCH = 3.0f;            // s after an aimed flip in which a target counts for it
constexpr float AIM_EXPLORE = 0.2f;           // share of aimed shots with a delay chosen at random
// Share of aimed shots sent at each target (RPM lanes, ramps 1 ... 5): the lanes and ramp 1 lead
// the car to its first gear, ramp 5 to the parking spot.
constexpr std::array<float, 6> TARGET_SHARE = {0.5f, 0.2f, 0.05f, 0.05f, 0.05f, 0.15f};

// Length of a flipper from its pivot to its tip, units: the farthest vertex of its mesh.
float FlipperLength(const Hand& hand) {
    const auto* filter = hand.GetObject().GetComponentOptional<engine::MeshFilter>();
    float length = 0.5f;
    if (filter != nullptr && filter->Mesh() != nullptr) {
        for (const engine::Vector3& p : filter->Mesh()->positions) {
            length = std::max(length, std::hypot(p.x, p.z));
        }
    }
    return length;
}
}  // namespace

float AutoPlayer::Uniform(Game& game, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(game.random()) / 4294967296.0);
}

void AutoPlayer::Press(Finger& finger, std::int64_t source, float x, float y) {
    finger.down = true;
    if (!silent) {
        engine::Input::PointerDown(source, x, y);
    }
}

void AutoPlayer::Release(Finger& finger, std::int64_t source) {
    finger.down = false;
    if (!silent) {
        engine::Input::PointerUp(source);
    }
}

// Follows the ball's flight over the tilted playfield (walls ignored) and tells whether it passes
// through the flipper's swing within lookAhead seconds.
bool AutoPlayer::BallComingTo(const Game& game, const Hand& hand, float lookAhead) const {
    const engine::Transform* axis = hand.GetObject().Parent() != nullptr
                                        ? &hand.GetObject().Parent()->GetTransform()
                                        : &hand.GetTransform();
    const engine::Vector3 gravity = engine::PhysicsWorld::Of(game.GetObject().GetScene()).Gravity();
    engine::Vector3 along = gravity;
    along.y = 0.0f;  // the playfield carries the ball: only the slope's pull moves it
    const engine::Vector3 p = game.ball->body->Position();
    const engine::Vector3 v = game.ball->body->Velocity();
    auto known = flipperLengths.find(&hand);
    if (known == flipperLengths.end()) {
        known = flipperLengths.emplace(&hand, FlipperLength(hand)).first;
    }
    const float length = known->second;
    const float swing = std::fabs(hand.tilt);
    for (float t = 0.0f; t <= lookAhead; t += PREDICT_STEP) {
        const engine::Vector3 q = axis->InverseTransformPoint(p + v * t + along * (0.5f * t * t));
        if (std::fabs(q.y) > ZONE_HEIGHT) {
            continue;
        }
        const float d = std::hypot(q.x, q.z);
        if (d < 0.15f || d > length + BALL_RADIUS) {
            continue;
        }
        // Turning about y by phi takes the rest direction +x to (cos phi, 0, -sin phi).
        float phi = std::atan2(-q.z, q.x) * 180.0f / std::numbers::pi_v<float>;
        if (hand.side == Hand::LEFT) {
            phi = -phi;  // a LEFT flipper rises towards negative angles
        }
        if (phi > -ZONE_MARGIN_DEGREES && phi < swing + ZONE_MARGIN_DEGREES) {
            return true;
        }
    }
    return false;
}

// Whether the ball lies within a flipper's length of its pivot at any angle: a cradled ball rests
// beside the raised flipper's hub, against the inlane guide.
bool AutoPlayer::BallOnHub(const Game& game, const Hand& hand) const {
    const engine::Transform* axis = hand.GetObject().Parent() != nullptr
                                        ? &hand.GetObject().Parent()->GetTransform()
                                        : &hand.GetTransform();
    const engine::Vector3 q = axis->InverseTransformPoint(game.ball->body->Position());
    return std::fabs(q.y) <= ZONE_HEIGHT && std::hypot(q.x, q.z) <= HUB_REACH;
}

// Mostly the pull that has sent the ball through the RPM lanes best so far (untried pulls look good),
// sometimes one at random.
int AutoPlayer::ChoosePull(Game& game) {
    const int random = std::min(PULLS - 1, static_cast<int>(Uniform(game, 0.0f, static_cast<float>(PULLS))));
    if (Uniform(game, 0.0f, 1.0f) < EXPLORE) {
        return random;
    }
    int best = random;
    float bestRate = -1.0f;
    for (int k = 0; k < PULLS; ++k) {
        const float rate = static_cast<float>(pullLanes[k] + 1) / static_cast<float>(pullTries[k] + 2);
        if (rate > bestRate) {
            bestRate = rate;
            best = k;
        }
    }
    return best;
}

// A launch counts for its pull when the ball rolls into an RPM lane soon after.
void AutoPlayer::WatchLaunch(const Game& game, double now) {
    if (lastPull < 0) {
        return;
    }
    if (game.rpmSensorCollision) {
        ++pullLanes[static_cast<std::size_t>(lastPull)];
        lastPull = -1;
    } else if (now - lastPullAt > LAUNCH_WATCH) {
        lastPull = -1;
    }
}

void AutoPlayer::Plunger(Game& game, double now, float x, float y) {
    if (right.down) {
        if (now >= right.releaseAt) {
            Release(right, RIGHT_FINGER);
            right.readyAt = now + Uniform(game, 1.0f, 2.0f);
            lastPullAt = now;
        }
        return;
    }
    if (now >= right.readyAt && glm::length(game.ball->body->Velocity()) < STILL_SPEED) {
        const int pull = ChoosePull(game);
        Press(right, RIGHT_FINGER, x, y);
        right.releaseAt = now + SHORTEST_PULL + PULL_STEP * static_cast<float>(pull);
        ++pullTries[static_cast<std::size_t>(pull)];
        lastPull = pull;
    }
}

// The zones a player watches the ball enter: the RPM lanes and the ramps' entries.
void AutoPlayer::FindZones(const Game& game) {
    zonesFound = true;
    const engine::Object* table = game.GetObject().FindOptional("/table");
    if (table == nullptr) {
        return;
    }
    for (const TableSensor* sensor : table->GetComponentsInChildren<TableSensor>()) {
        int target = -1;
        switch (sensor->id) {
            case TableSensor::RPM0:
            case TableSensor::RPM1:
            case TableSensor::RPM2:
                target = 0;
                break;
            case TableSensor::RAMP1_0:
                target = 1;
                break;
            case TableSensor::RAMP2_0:
                target = 2;
                break;
            case TableSensor::RAMP3_0:
                target = 3;
                break;
            case TableSensor::RAMP4_0:
                target = 4;
                break;
            case TableSensor::RAMP5_0:
                target = 5;
                break;
            default:
                break;
        }
        const auto* box = sensor->GetObject().GetComponentOptional<engine::BoxCollider>();
        if (target >= 0 && box != nullptr) {
            zones.push_back({target, &sensor->GetTransform(), box->size * 0.5f});
        }
    }
}

int AutoPlayer::ZoneOfBall(const Game& game) const {
    const engine::Vector3 p = game.ball->body->Position();
    for (const Zone& zone : zones) {
        const engine::Vector3 q = zone.where->InverseTransformPoint(p);
        if (std::fabs(q.x) <= zone.half.x + BALL_RADIUS && std::fabs(q.y) <= zone.half.y + BALL_RADIUS &&
            std::fabs(q.z) <= zone.half.z + BALL_RADIUS) {
            return zone.target;
        }
    }
    return -1;
}

// A target by its share, then mostly the delay that has reached it best from this flipper so far
// (untried delays look good), sometimes one at random.
int AutoPlayer::ChooseDelay(Game& game, int side) {
    float r = Uniform(game, 0.0f, 1.0f);
    int target = 0;
    while (target + 1 < TARGETS && r >= TARGET_SHARE[static_cast<std::size_t>(target)]) {
        r -= TARGET_SHARE[static_cast<std::size_t>(target)];
        ++target;
    }
    const int random =
        std::min(DELAYS - 1, static_cast<int>(Uniform(game, 0.0f, static_cast<float>(DELAYS))));
    if (Uniform(game, 0.0f, 1.0f) < AIM_EXPLORE) {
        return random;
    }
    const Aim& aim = aims[static_cast<std::size_t>(side)];
    int best = random;
    float bestRate = -1.0f;
    for (int k = 0; k < DELAYS; ++k) {
        const float rate =
            static_cast<float>(aim.hits[static_cast<std::size_t>(target)][static_cast<std::size_t>(k)] + 1) /
            static_cast<float>(aim.tries[static_cast<std::size_t>(k)] + 2);
        if (rate > bestRate) {
            bestRate = rate;
            best = k;
        }
    }
    return best;
}

// Counts every target the last aimed shot's ball entered soon after the flip.
void AutoPlayer::WatchShot(const Game& game, double now) {
    if (shot.side < 0) {
        return;
    }
    if (now - shot.at > SHOT_WATCH) {
        shot.side = -1;
        return;
    }
    const int target = ZoneOfBall(game);
    if (target >= 0 && (shot.reached & (1u << target)) == 0) {
        shot.reached |= 1u << target;
        ++aims[static_cast<std::size_t>(shot.side)]
              .hits[static_cast<std::size_t>(target)][static_cast<std::size_t>(shot.delay)];
    }
}

// The cradle on a lower flipper: a slow ball on the raised flipper is held until it rests, then let
// roll, and struck after the chosen delay. Returns whether the cradle drives the finger this frame.
bool AutoPlayer::Aiming(Game& game, double now, int side, Finger& finger, std::int64_t source, float x,
                        float y) {
    CradleState& cradle = cradles[static_cast<std::size_t>(side)];
    const Hand* hand = side == 0 ? game.leftHand : game.rightHand;
    if (hand == nullptr) {
        return false;
    }
    const float speed = glm::length(game.ball->body->Velocity());
    switch (cradle.stage) {
        case Cradle::NONE:
            // Raised early, the flipper meets a falling ball already up and the ball rolls down onto it.
            if (!finger.down && now >= finger.readyAt && speed < CATCH_SPEED &&
                BallComingTo(game, *hand, CATCH_AHEAD)) {
                Press(finger, source, x, y);
                cradle.stage = Cradle::HOLDING;
                cradle.since = now;
                cradle.restAt = -1.0;
                return true;
            }
            return false;
        case Cradle::HOLDING:
            if (!finger.down || (!BallComingTo(game, *hand, CATCH_AHEAD) && !BallOnHub(game, *hand)) ||
                now - cradle.since > LONGEST_HOLD) {
                cradle.stage = Cradle::NONE;
                finger.releaseAt = now;
                return false;
            }
            if (speed >= REST_SPEED) {
                cradle.restAt = -1.0;
            } else if (cradle.restAt < 0.0) {
                cradle.restAt = now;
            } else if (now - cradle.restAt > REST_TIME) {
                Release(finger, source);
                const int delay = ChooseDelay(game, side);
                cradle.stage = Cradle::ROLLING;
                cradle.flipAt = now + DELAY_STEP * static_cast<float>(delay);
                cradle.delay = delay;
            }
            return true;
        case Cradle::ROLLING:
            if (now >= cradle.flipAt) {
                Press(finger, source, x, y);
                finger.releaseAt = now + AIMED_FLIP;
                cradle.stage = Cradle::NONE;
                shot = {side, cradle.delay, 0u, now};
                ++aims[static_cast<std::size_t>(side)].tries[static_cast<std::size_t>(cradle.delay)];
            }
            return true;
    }
    return false;
}

void AutoPlayer::Flippers(Game& game, double now, float width, float y) {
    struct Side {
        Finger& finger;
        std::int64_t source;
        float x;
        std::array<const Hand*, 3> hands;
    };
    Side sides[] = {
        {left, LEFT_FINGER, width * 0.25f, {game.leftHand, game.upperLeftHand, nullptr}},
        {right, RIGHT_FINGER, width * 0.75f, {game.rightHand, game.upperRightHand, game.rpmHand}},
    };
    for (int index = 0; index < 2; ++index) {
        Side& side = sides[index];
        if (Aiming(game, now, index, side.finger, side.source, side.x, y)) {
            continue;
        }
        if (side.finger.down) {
            if (now >= side.finger.releaseAt) {
                Release(side.finger, side.source);
                side.finger.readyAt = now + Uniform(game, 0.05f, 0.2f);
            }
            continue;
        }
        if (now < side.finger.readyAt) {
            continue;
        }
        const float lookAhead = Uniform(game, 0.01f, 0.1f);
        const bool coming = std::any_of(side.hands.begin(), side.hands.end(), [&](const Hand* hand) {
            return hand != nullptr && BallComingTo(game, *hand, lookAhead);
        });
        if (coming) {
            Press(side.finger, side.source, side.x, y);
            side.finger.releaseAt = now + Uniform(game, 0.12f, 0.3f);
        }
    }
}

// A lit letter in the lane the ball is rising towards earns nothing: one tap shifts the row (left
// half: towards index 0, right half: towards the last), and the lane then holds an unlit letter.
void AutoPlayer::ChangeLanes(Game& game, double now, float width, float y) {
    if (game.rpmSensorCollision || game.driftSensorCollision || game.indicatorsFlipped) {
        return;
    }
    const engine::Vector3 p = game.ball->body->Position();
    if (game.ball->body->Velocity().z <= 0.0f || p.z < LANE_WATCH_Z) {
        return;
    }
    TableSwitchGroup* row = nullptr;
    int lane = -1;
    float nearest = LANE_REACH;
    for (TableSwitchGroup* group : {game.rpmLights, game.driftLights}) {
        for (int i = 0; i < static_cast<int>(group->switches.size()); ++i) {
            const float across = std::fabs(group->GetSwitchPosition(i).x - p.x);
            if (across < nearest) {
                nearest = across;
                row = group;
                lane = i;
            }
        }
    }
    if (row == nullptr || row->AllSwitchedOn() || !row->switches[static_cast<std::size_t>(lane)]->switched) {
        return;
    }
    const int n = static_cast<int>(row->switches.size());
    const bool leftGives = !row->switches[static_cast<std::size_t>((lane + 1) % n)]->switched;
    const bool rightGives = !row->switches[static_cast<std::size_t>((lane + n - 1) % n)]->switched;
    auto clear = [&](std::initializer_list<const Hand*> hands) {
        return std::none_of(hands.begin(), hands.end(),
                            [&](const Hand* hand) { return BallComingTo(game, *hand, FLIPPER_CLEAR); });
    };
    if (leftGives && !left.down && now >= left.readyAt && clear({game.leftHand, game.upperLeftHand})) {
        Press(left, LEFT_FINGER, width * 0.25f, y);
        left.releaseAt = now + LANE_TAP;
    } else if (rightGives && !right.down && now >= right.readyAt &&
               clear({game.rightHand, game.upperRightHand, game.rpmHand})) {
        Press(right, RIGHT_FINGER, width * 0.75f, y);
        right.releaseAt = now + LANE_TAP;
    }
}

void AutoPlayer::Nudge(Game& game, double now) {
    if (nudgeHeld) {
        if (!silent) {
            engine::Input::KeyUp(engine::Key::N);
        }
        nudgeHeld = false;
    }
    const engine::Vector3 p = game.ball->body->Position();
    if (!game.canMoveHands || glm::distance(p, stillAnchor) >= BALL_RADIUS) {
        stillAnchor = p;
        stillSince = now;
        return;
    }
    if (now - stillSince > NUDGE_AFTER + Uniform(game, 0.0f, 0.5f)) {
        if (!silent) {
            engine::Input::KeyDown(engine::Key::N);
        }
        nudgeHeld = true;
        stillSince = now;
    }
}

void AutoPlayer::Act(Game& game, double now, int screenWidth, int screenHeight) {
    const float width = static_cast<float>(screenWidth);
    const float y = static_cast<float>(screenHeight) * 0.1f;  // low, where thumbs rest and no widget is
    if (game.state != Game::STATE_PLAY || !game.canMoveHands) {
        cradles = {};
    }
    if (game.state != Game::STATE_PLAY) {
        if (left.down) {
            Release(left, LEFT_FINGER);
        }
        if (right.down) {
            Release(right, RIGHT_FINGER);
        }
        return;
    }
    if (!zonesFound) {
        FindZones(game);
    }
    WatchLaunch(game, now);
    WatchShot(game, now);
    if (!game.canMoveHands) {
        if (left.down) {
            Release(left, LEFT_FINGER);
        }
        Plunger(game, now, width * 0.75f, y);
    } else {
        ChangeLanes(game, now, width, y);
        Flippers(game, now, width, y);
    }
    Nudge(game, now);
}
