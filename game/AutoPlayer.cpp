#include "game/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {
constexpr const char* AIM_TABLE = "bot/aim.json";
constexpr float BALL_RADIUS = 0.135f;         // units
constexpr float NUDGE_AFTER = 2.0f;           // s of standing still before a nudge
constexpr float PREDICT_STEP = 0.01f;         // s between predicted ball positions
constexpr float ZONE_HEIGHT = 0.3f;           // units above or below the flipper that still count
constexpr float ZONE_MARGIN_DEGREES = 12.0f;  // the zone reaches this far past each end of the swing
constexpr float LANE_SENSOR_Z = 4.7f;         // table z of the RPM and DRIFT lane sensors
constexpr float LANE_SENSOR_REACH = 0.185f;   // units along z from the sensor at which a ball is inside it
constexpr float LANE_HALF_WIDTH = 0.22f;      // units across from a lane's lamp that still pick that lane
constexpr float LANE_FORESIGHT = 0.6f;        // s ahead a ball's lane is foreseen from its flight
constexpr int QUIET_FRAMES = 240;             // frames of a planned path at most in which no flipper moves
constexpr int FALL_BACK_FRAMES = 20;          // frames of a shot after which a ball falling back is caught
constexpr float COMING_DOWN_Z = -2.0f;    // table z below which a falling ball may be flipped all the same
constexpr int LANE_LOOK_AHEAD = 90;       // frames ahead a planned lane pass is prepared for
constexpr float FLIPPER_CLEAR = 0.3f;     // s in which the tapped side's flippers must not meet the ball
constexpr float CATCH_SPEED = 8.0f;       // units/s: a ball this slow is caught on a raised flipper
constexpr float CATCH_AHEAD = 0.3f;       // s: the flipper is raised this long before the ball meets it
constexpr double CATCH_PAUSE = 1.5;       // s without a catch on a flipper the ball got away from
constexpr int LOST_CATCHES = 3;           // catches in a row the ball got away from ...
constexpr double LONG_CATCH_PAUSE = 8.0;  // ... before the bot stops catching on that flipper this long, s
constexpr float FLIP_SPEED = 2.0;         // units/s: a slower ball is only ever caught, never batted
constexpr float TIP_SHARE = 0.8f;         // share of a flipper's length beyond which the ball is at its tip
constexpr int TIP_DROP_FRAMES = 3;        // frames a flipper falls under a ball at its tip before it strikes
constexpr float HUB_REACH = 0.8f;         // units from a flipper's pivot where a cradled ball rests
constexpr float REST_SPEED = 0.05f;       // units/s: a cradled ball this slow rests ...
constexpr int REST_FRAMES = 20;           // ... for this many frames in a row (as the aim table's shots)
constexpr int FULL_FLIP = 15;             // frames a flip is held where the table knows no shot
constexpr int LONGEST_HOLD = 720;         // frames a cradle is held at most (12 s)
constexpr float REST_MATCH = 0.05f;       // units: a rest this close to the table's is the table's
constexpr int SHORTEST_GUESS = 10, LONGEST_GUESS = 40;  // frames: delays tried where the table knows nothing
constexpr int HORIZON = 420;                            // frames of a path that count
constexpr int FREE_DRAIN_FRAMES =
    20 * 60;  // frames of play in which a drain is a false start (25 s), with margin
constexpr double WORTH_REPLUNGE = 10.0;     // a launch worth this much is worth a free drain
constexpr int FRUITLESS_LAUNCHES = 2;       // launches in a row that gained nothing end the free drains
constexpr int DRAIN_CHECK = 30;             // frames between weighings of a free drain
constexpr double WORTH_FOLLOW_CAP = 40.0;   // a path back to the plunger is worth its best pull, up to this
constexpr double WORTH_LAUNCH_SHARE = 0.5;  // ... a share of it: the launch costs time
constexpr double WORTH_LOWER_SHARE = 0.5;   // ... and one down to the lower flippers half their best shot
constexpr double NEAR_BEST = 0.9;           // share of the best worth still drawn among

// Worth of what a path reaches, in rough points of progress.
constexpr double WORTH_DRAIN = -300.0;
constexpr double WORTH_GEAR_RAMP = 200.0;    // the ramp whose CHANGE GEAR lamp is lit
constexpr double WORTH_RAMP = 5.0;           // any other ramp
constexpr double WORTH_LIT_FEATURE = 150.0;  // the shot a lit drift, multiplier or extra-ball lamp asks for
constexpr double WORTH_RPM_LETTER = 12.0;    // an RPM lane while the engine can still climb
constexpr double WORTH_RPM_OTHER = 2.0;      // an RPM lane that only scores
constexpr double WORTH_DRIFT_LETTER = 6.0;   // a DRIFT lane while the car moves
constexpr double WORTH_NITROS_TARGET = 8.0;  // an unlit NITROS target in gear
constexpr double WORTH_STAYS_UP = 0.5;       // the ball still up the table when the path ends
constexpr double WORTH_RPM_AREA = 30.0;      // into the RPM lanes' area, where the RPM flipper feeds them
constexpr double WORTH_REPEAT = 1.5;         // less for each time this ball already took the same shot
constexpr double WORTH_SCORE_ONLY = 0.5;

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

// Which finger moves hands[i]: the left one the two left flippers, the right one the other three.
int FingerOf(int hand) {
    return hand == 0 || hand == 2 ? 0 : 1;
}

bool IsCutScene(std::uint8_t state) {
    return (state >= Game::STATE_SHOW_RPM && state <= Game::STATE_SHOW_SCORE_MULTIPLIER) ||
           state == Game::STATE_CUTSCENE_END;
}

// The lane a path event names in a row of lamps ("RPM2" -> 2 for prefix "RPM"), or -1.
int LaneOf(const std::string& name, const char* prefix, int lanes) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (name.size() != n + 1 || name.compare(0, n, prefix) != 0) {
        return -1;
    }
    const int lane = name[n] - '0';
    return lane >= 0 && lane < lanes ? lane : -1;
}

// Whether a path event can be worth something: a lane, a ramp, a target or a spot the lamps may ask
// for. Zones the ball only passes through (the lane areas, the orbits' camera zones, the flippers'
// zones) are not: the flippers keep still for a shot only until its last valued event.
bool Valued(const std::string& name) {
    if (LaneOf(name, "RPM", 3) >= 0 || LaneOf(name, "DRIFT", 5) >= 0) {
        return true;
    }
    for (const char* prefix :
         {"ramp:", "RAMP", "UTURN0", "UTURN1", "EXTRA_BALL", "NITROS_", "nitros_target:"}) {
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

int Lit(const TableSwitchGroup& row) {
    return static_cast<int>(std::count_if(row.switches.begin(), row.switches.end(),
                                          [](const TableSwitch* lamp) { return lamp->switched; }));
}

// What the player has collected, as one number that changes with every letter, word and gear.
int Progress(const Game& game) {
    return Lit(*game.rpmLights) + 8 * Lit(*game.driftLights) + 64 * Lit(*game.nitrosLights) +
           512 * (game.rpm + 8 * game.gear);
}

// The ramp feature whose CHANGE GEAR lamp is lit ("" when none): at 7 000 RPM outside a mode.
std::string GearRamp(const Game& game) {
    static const char* const RAMPS[] = {"ramp:1", "ramp:2", "ramp:uturn", "ramp:3", "ramp:uturn"};
    if (game.ModeRuns() || game.rpm < 7 || game.gear < 0 || game.gear >= 5) {
        return "";
    }
    return RAMPS[game.gear];
}
}  // namespace

AutoPlayer::AutoPlayer(bool feedsNothing) : aim(AimTable::Load(AIM_TABLE)), silent(feedsNothing) {}

float AutoPlayer::Uniform(Game& game, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(game.random()) / 4294967296.0);
}

void AutoPlayer::Press(int finger, float y) {
    fingers[static_cast<std::size_t>(finger)].down = true;
    if (!silent) {
        engine::Input::PointerDown(finger == 0 ? LEFT_FINGER : RIGHT_FINGER,
                                   finger == 0 ? width * 0.25f : width * 0.75f, y);
    }
}

void AutoPlayer::Release(int finger) {
    fingers[static_cast<std::size_t>(finger)].down = false;
    if (!silent) {
        engine::Input::PointerUp(finger == 0 ? LEFT_FINGER : RIGHT_FINGER);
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
// beside the raised flipper's hub, against the inlane guide or the wall.
bool AutoPlayer::BallOnHub(const Game& game, const Hand& hand) const {
    const engine::Transform* axis = hand.GetObject().Parent() != nullptr
                                        ? &hand.GetObject().Parent()->GetTransform()
                                        : &hand.GetTransform();
    const engine::Vector3 q = axis->InverseTransformPoint(game.ball->body->Position());
    return std::fabs(q.y) <= ZONE_HEIGHT && std::hypot(q.x, q.z) <= HUB_REACH;
}

// Whether the ball is out near the flipper's tip and still rolling outwards.
bool AutoPlayer::RollsOffTip(const Game& game, const Hand& hand) const {
    const engine::Transform& axis = hand.GetObject().Parent() != nullptr
                                        ? hand.GetObject().Parent()->GetTransform()
                                        : hand.GetTransform();
    const engine::Vector3 q = axis.InverseTransformPoint(game.ball->body->Position());
    const engine::Vector3 v = axis.InverseTransformDirection(game.ball->body->Velocity());
    const float d = std::hypot(q.x, q.z);
    auto known = flipperLengths.find(&hand);
    if (known == flipperLengths.end()) {
        known = flipperLengths.emplace(&hand, FlipperLength(hand)).first;
    }
    return std::fabs(q.y) <= ZONE_HEIGHT && d > TIP_SHARE * known->second && d > 0.0f &&
           (q.x * v.x + q.z * v.z) / d > 0.0f;
}

// The ball in the table's own frame (x across, z up the table), where the aim table keeps its rests.
engine::Vector3 AutoPlayer::BallOnTable(const Game& game) const {
    return game.table->GetTransform().InverseTransformPoint(game.ball->body->Position());
}

// What the best plunger pull is worth now, and the best shot from a cradle on a lower flipper: a path
// that returns the ball to the plunger, or down to the lower flippers, is worth a share of that too.
// Weighed once a frame at most.
double AutoPlayer::LaunchWorth(const Game& game) const {
    if (launchWorthAt != frames) {
        launchWorthAt = frames;
        launchWorth = 0.0;
        for (const AimPath& path : aim.launches) {
            launchWorth = std::max(launchWorth, Worth(game, path, false));
        }
    }
    return launchWorth;
}

double AutoPlayer::LowerWorth(const Game& game) const {
    if (lowerWorthAt != frames) {
        lowerWorthAt = frames;
        lowerWorth = 0.0;
        for (const char* lower : {"hand1", "hand2"}) {
            const AimCradle* known = aim.Find(lower);
            for (std::size_t k = 0; known != nullptr && k < known->shots.size(); ++k) {
                for (const AimPath& path : known->shots[k]) {
                    lowerWorth = std::max(lowerWorth, Worth(game, path, false));
                }
            }
        }
    }
    return lowerWorth;
}

double AutoPlayer::Worth(const Game& game, const AimPath& path, bool follow) const {
    const bool mode = game.ModeRuns();
    const std::string gearRamp = GearRamp(game);
    const bool extraBallLit = game.extraBallSwitch->IsSwitchedOn();
    const bool driftLamp = game.driftSwitch->IsSwitchedOn();
    std::array<bool, 6> nitrosLit{};
    for (std::size_t i = 0; i < nitrosLit.size() && i < game.nitrosLights->switches.size(); ++i) {
        nitrosLit[i] = game.nitrosLights->switches[i]->switched;
    }
    double worth = 0.0;
    int rpmLanes = 0, driftLanes = 0;
    bool up = true, rpmArea = false;
    for (const AimEvent& event : path) {
        if (event.frame > HORIZON) {
            break;
        }
        const std::string& name = event.name;
        if (name == "HOLE") {
            worth += WORTH_DRAIN;
            up = false;
            break;
        }
        if (name == "LOW") {
            if (follow) {
                worth += WORTH_LOWER_SHARE * std::min(LowerWorth(game), WORTH_FOLLOW_CAP);  // to cradle again
            }
            up = false;
            break;
        }
        if (LaneOf(name, "RPM", 3) >= 0) {
            ++rpmLanes;
        } else if (LaneOf(name, "DRIFT", 5) >= 0) {
            ++driftLanes;
        } else if (name.rfind("ramp:", 0) == 0) {
            worth += name == gearRamp ? WORTH_GEAR_RAMP : WORTH_RAMP;
            if (name == "ramp:uturn" && !mode && game.scoreMultiplierSwitch->IsSwitchedOn()) {
                worth += WORTH_LIT_FEATURE;
            }
        } else if (name == "UTURN0") {
            if (!mode && driftLamp) {
                worth += WORTH_LIT_FEATURE;  // the drift starts as the ball enters the left orbit
            }
        } else if (name == "PARKING" || name == "PUSHER") {
            if (follow) {
                // back on the plunger
                worth += WORTH_LAUNCH_SHARE * std::min(LaunchWorth(game), WORTH_FOLLOW_CAP);
            }
            up = false;
            break;
        } else if (name == "RPM") {
            if (!rpmArea && !mode && game.rpm < 7) {
                worth += WORTH_RPM_AREA;
            }
            rpmArea = true;
        } else if (name == "EXTRA_BALL_1") {
            if (game.chickExtraBall1Switch->IsSwitchedOn() && !extraBallLit) {
                worth += WORTH_LIT_FEATURE;
            }
        } else if (name == "EXTRA_BALL") {
            if (game.chickExtraBall0Switch->IsSwitchedOn() && !extraBallLit) {
                worth += WORTH_LIT_FEATURE;
            }
        } else if (name.rfind("NITROS_", 0) == 0 && name.size() == 8) {
            const std::size_t i = std::string("NITROS").find(name[7]);
            if (i < nitrosLit.size() && !nitrosLit[i]) {
                nitrosLit[i] = true;
                worth += !mode && game.gear >= 1 ? WORTH_NITROS_TARGET : WORTH_SCORE_ONLY;
            }
        }
    }
    const double rpmWorth = mode ? WORTH_RPM_OTHER : game.rpm < 7 ? WORTH_RPM_LETTER : WORTH_RPM_OTHER;
    worth += rpmWorth * std::min(rpmLanes, 3);
    const int driftDark = 5 - Lit(*game.driftLights);
    const double driftWorth = !mode && game.speed > 0 && !driftLamp ? WORTH_DRIFT_LETTER : WORTH_SCORE_ONLY;
    worth += driftWorth * std::min(driftLanes, std::max(driftDark, 1));
    if (up) {
        worth += WORTH_STAYS_UP;
    }
    return worth;
}

int AutoPlayer::Best(Game& game, const std::vector<AimPath>& paths, std::vector<int>& uses) {
    const int last = static_cast<int>(paths.size()) - 1, first = 0;
    if (first > last) {
        return -1;
    }
    uses.resize(paths.size());
    std::vector<double> worth;
    double best = -1e9;
    for (int i = first; i <= last; ++i) {
        worth.push_back(Worth(game, paths[static_cast<std::size_t>(i)]) -
                        WORTH_REPEAT * uses[static_cast<std::size_t>(i)]);
        best = std::max(best, worth.back());
    }
    // Among the paths near the best, one at random: the table's paths drift a little in play.
    const double floor = best > 0.0 ? best * NEAR_BEST : best;
    std::vector<int> near;
    for (int i = first; i <= last; ++i) {
        if (worth[static_cast<std::size_t>(i - first)] >= floor) {
            near.push_back(i);
        }
    }
    const int pick = std::min(static_cast<int>(near.size()) - 1,
                              static_cast<int>(Uniform(game, 0.0f, static_cast<float>(near.size()))));
    ++uses[static_cast<std::size_t>(near[static_cast<std::size_t>(pick)])];
    return near[static_cast<std::size_t>(pick)];
}

// Early in a ball a drain is a false start and the ball comes back to the plunger: when the best
// launch is worth more than what the ball can still do down at the lower flippers, let it go. The
// lamps change seldom: the launches are weighed every DRAIN_CHECK frames.
bool AutoPlayer::LetsDrain(const Game& game) {
    if (liveFrames >= FREE_DRAIN_FRAMES || fruitlessLaunches >= FRUITLESS_LAUNCHES) {
        return false;
    }
    if (liveFrames % DRAIN_CHECK == 0 || liveFrames < drainCheckedAt) {
        // Worth the drain when the plunger offers more than a cradle on either lower flipper could.
        const double launch = LaunchWorth(game);
        drainWorthIt = launch >= WORTH_REPLUNGE && launch > LowerWorth(game);
        drainCheckedAt = liveFrames;
    }
    return drainWorthIt;
}

void AutoPlayer::StartPlan() {
    planned = !plan.empty();
    planFrames = 0;
    planQuiet = 0;
    for (const AimEvent& event : plan) {
        if (Valued(event.name)) {
            planQuiet = std::min(std::max(planQuiet, event.frame + 1), QUIET_FRAMES);
        }
    }
}

void AutoPlayer::Plunger(Game& game, double now, float y) {
    Finger& right = fingers[1];
    if (right.down) {
        if (++pullFrames >= pullLength) {
            Release(1);
            right.readyAt = now + Uniform(game, 1.0f, 2.0f);
            StartPlan();
        }
        return;
    }
    // The launches of the aim table start from a ball at rest on the plunger, as a cradle's shots do.
    plungerStill = glm::length(game.ball->body->Velocity()) < REST_SPEED ? plungerStill + 1 : 0;
    if (now >= right.readyAt && plungerStill >= REST_FRAMES) {
        // A launch after which no letter lit and the gauges did not move was worth no free drain.
        const int progress = Progress(game);
        fruitlessLaunches = progress == progressAtLaunch ? fruitlessLaunches + 1 : 0;
        progressAtLaunch = progress;
        for (std::vector<int>& counts : shotUses) {
            counts.clear();  // a new ball in play
        }
        const int pick = Best(game, aim.launches, shotUses.back());
        if (pick >= 0) {
            pullLength = aim.firstPull + pick;
            plan = aim.launches[static_cast<std::size_t>(pick)];
        } else {
            pullLength = static_cast<int>(Uniform(game, 25.0f, 40.0f));
            plan.clear();
        }
        pullFrames = 0;
        Press(1, y);
    }
}

// Chooses the shot from the rested ball: the table's best delay when the ball rests where the table
// knows it, a guess otherwise; and the lane taps that put a dark RPM letter in the shot's first lane.
void AutoPlayer::StartShot(Game& game, const AimCradle* known) {
    cradle.taps = 0;
    cradle.flip = FULL_FLIP;
    // Every flip length's delays in one list: index k * delays + d - 1.
    std::vector<AimPath> shots;
    const std::size_t delays = known != nullptr && !known->shots.empty() ? known->shots.front().size() : 0;
    for (std::size_t k = 0; delays > 0 && k < known->shots.size(); ++k) {
        shots.insert(shots.end(), known->shots[k].begin(), known->shots[k].end());
    }
    const int pick = delays > 0 ? Best(game, shots, shotUses[static_cast<std::size_t>(cradle.hand)]) : -1;
    if (pick < 0) {
        cradle.delay = static_cast<int>(
            Uniform(game, static_cast<float>(SHORTEST_GUESS), static_cast<float>(LONGEST_GUESS)));
        plan.clear();
        return;
    }
    cradle.delay = pick % static_cast<int>(delays) + 1;
    cradle.flip = aim.flips[static_cast<std::size_t>(pick) / delays];
    plan = shots[static_cast<std::size_t>(pick)];
    // The flip's own press shifts the letters once towards its side; each tap of the other finger
    // shifts them back one. Taps take two frames each, before the flip.
    const TableSwitchGroup& row = *game.rpmLights;
    const int n = static_cast<int>(row.switches.size());
    const auto lane = std::find_if(plan.begin(), plan.end(),
                                   [](const AimEvent& event) { return LaneOf(event.name, "RPM", 3) >= 0; });
    if (lane == plan.end() || n != 3 || row.AllSwitchedOn() || game.ModeRuns()) {
        return;
    }
    const int k = LaneOf(lane->name, "RPM", 3);
    const int own = FingerOf(cradle.hand) == 1 ? 1 : -1;  // right shifts letters up the row
    for (int taps = 0; taps <= 2 && 2 * taps < cradle.delay; ++taps) {
        const int shift = own * (1 - taps);
        if (!row.switches[static_cast<std::size_t>(((k - shift) % n + n) % n)]->switched) {
            cradle.taps = taps;
            return;
        }
    }
}

void AutoPlayer::Cradling(Game& game, double now, float y) {
    const float speed = glm::length(game.ball->body->Velocity());
    const int finger = FingerOf(cradle.hand);
    Finger& own = fingers[static_cast<std::size_t>(finger)];
    const Hand* hand = hands[static_cast<std::size_t>(cradle.hand)];
    switch (cradle.stage) {
        case Stage::NONE: {
            if (speed >= CATCH_SPEED || tapFrames > 0) {
                return;
            }
            // A shot on its way is left alone, but a ball falling back from the lanes onto the upper
            // right flippers is caught again: another shot from the cradle beats the bounce the path
            // took on after it.
            const bool quiet = FollowsPlan(game);
            const bool fallsBack =
                planFrames > FALL_BACK_FRAMES &&
                game.table->GetTransform().InverseTransformDirection(game.ball->body->Velocity()).z < 0.0f;
            // Raised early, the flipper meets a falling ball already up and the ball rolls down onto it.
            for (int i = 0; i < static_cast<int>(hands.size()); ++i) {
                if ((i < 2 && LetsDrain(game)) || (quiet && !(i >= 3 && fallsBack))) {
                    continue;
                }
                Finger& f = fingers[static_cast<std::size_t>(FingerOf(i))];
                if (!f.down && now >= f.readyAt && now >= catchAfter[static_cast<std::size_t>(i)] &&
                    BallComingTo(game, *hands[static_cast<std::size_t>(i)], CATCH_AHEAD) &&
                    !PressSpoilsLane(game, FingerOf(i))) {
                    cradle = Cradle{Stage::HOLDING, i, 0, 0, 0, 0};
                    Press(FingerOf(i), y);
                    return;
                }
            }
            return;
        }
        case Stage::HOLDING: {
            ++cradle.frames;
            if (own.down && cradle.hand < 2 && RollsOffTip(game, *hand)) {
                // A ball that rolls along the raised flipper out over its tip would drop into the
                // gap between the flippers: let the flipper fall under it and strike it from there.
                Release(finger);
                plan.clear();
                cradle.stage = Stage::ROLLING;
                cradle.frames = 0;
                cradle.delay = TIP_DROP_FRAMES;
                cradle.flip = FULL_FLIP;
                cradle.taps = 0;
                return;
            }
            if (!own.down || (!BallComingTo(game, *hand, CATCH_AHEAD) && !BallOnHub(game, *hand)) ||
                cradle.frames > LONGEST_HOLD) {
                if (own.down) {
                    Release(finger);
                }
                // A ball that bounced off the raised flipper would only bounce off it again; one that
                // keeps coming back to it is left to roll past.
                const std::size_t h = static_cast<std::size_t>(cradle.hand);
                catchAfter[h] = now + (++lostCatches[h] >= LOST_CATCHES ? LONG_CATCH_PAUSE : CATCH_PAUSE);
                if (lostCatches[h] >= LOST_CATCHES) {
                    lostCatches[h] = 0;
                }
                cradle.stage = Stage::NONE;
                return;
            }
            cradle.stillFrames = speed < REST_SPEED ? cradle.stillFrames + 1 : 0;
            if (cradle.stillFrames < REST_FRAMES) {
                return;
            }
            const AimCradle* known = aim.Find(hand->GetObject().Name());
            const engine::Vector3 p = BallOnTable(game);
            if (known != nullptr && std::hypot(p.x - known->rest.x, p.z - known->rest.z) > REST_MATCH) {
                known = nullptr;
            }
            lostCatches[static_cast<std::size_t>(cradle.hand)] = 0;
            StartShot(game, known);
            Release(finger);
            cradle.stage = Stage::ROLLING;
            cradle.frames = 0;
            return;
        }
        case Stage::ROLLING: {
            ++cradle.frames;
            const int other = 1 - finger;
            if (fingers[static_cast<std::size_t>(other)].down) {
                Release(other);
                cradle.taps = std::max(0, cradle.taps - 1);
            } else if (cradle.taps > 0 && cradle.frames < cradle.delay) {
                Press(other, y);
            }
            if (cradle.frames >= cradle.delay) {
                Press(finger, y);
                cradle.stage = Stage::FLIPPING;
                cradle.frames = 0;
                StartPlan();
            }
            return;
        }
        case Stage::FLIPPING:
            if (++cradle.frames >= cradle.flip) {
                Release(finger);
                own.readyAt = now + 0.05;
                cradle.stage = Stage::NONE;
            }
            return;
    }
}

// The table's paths were made with every other flipper at rest: while a shot is on its way along its
// path, no flipper moves, unless the ball comes back down towards the lower flippers.
bool AutoPlayer::FollowsPlan(const Game& game) const {
    if (!planned || planFrames >= planQuiet) {
        return false;
    }
    const engine::Vector3 p = BallOnTable(game);
    const engine::Vector3 v =
        game.table->GetTransform().InverseTransformDirection(game.ball->body->Velocity());
    return !(v.z < 0.0f && p.z < COMING_DOWN_Z);
}

void AutoPlayer::Flippers(Game& game, double now, float y) {
    for (int finger = 0; finger < 2; ++finger) {
        if (cradle.stage != Stage::NONE || (tapFrames > 0 && tapFinger == finger)) {
            continue;
        }
        Finger& f = fingers[static_cast<std::size_t>(finger)];
        if (!f.down && FollowsPlan(game)) {
            continue;
        }
        if (f.down) {
            if (now >= f.releaseAt) {
                Release(finger);
                f.readyAt = now + Uniform(game, 0.05f, 0.2f);
            }
            continue;
        }
        if (now < f.readyAt) {
            continue;
        }
        const float lookAhead = Uniform(game, 0.01f, 0.1f);
        if (glm::length(game.ball->body->Velocity()) < FLIP_SPEED) {
            continue;
        }
        bool coming = false;
        for (int i = LetsDrain(game) ? 2 : 0; i < static_cast<int>(hands.size()); ++i) {
            coming = coming || (FingerOf(i) == finger &&
                                BallComingTo(game, *hands[static_cast<std::size_t>(i)], lookAhead));
        }
        if (coming && !PressSpoilsLane(game, finger)) {
            Press(finger, y);
            f.releaseAt = now + Uniform(game, 0.12f, 0.3f);
        }
    }
}

// The lane the ball rolls into within LANE_FORESIGHT seconds, from its flight over the tilted
// playfield (walls ignored): a ball rising from below or falling back from the top of the table
// crosses the sensors' line at a lane's x.
AutoPlayer::LanePass AutoPlayer::NextLane(const Game& game) const {
    const engine::Transform& frame = game.table->GetTransform();
    const engine::Vector3 p = BallOnTable(game);
    const engine::Vector3 v = frame.InverseTransformDirection(game.ball->body->Velocity());
    const float a =
        frame.InverseTransformDirection(engine::PhysicsWorld::Of(game.GetObject().GetScene()).Gravity()).z;
    // p.z + v.z t + a t^2 / 2 = LANE_SENSOR_Z, the first crossing ahead
    const float dz = p.z - LANE_SENSOR_Z;
    if (std::fabs(dz) < LANE_SENSOR_REACH) {
        return {};
    }
    float t = -1.0f;
    if (std::fabs(a) < 1e-6f) {
        t = std::fabs(v.z) > 1e-6f ? -dz / v.z : -1.0f;
    } else {
        const float d = v.z * v.z - 2.0f * a * dz;
        if (d >= 0.0f) {
            const float r = std::sqrt(d);
            const float t1 = (-v.z - r) / a, t2 = (-v.z + r) / a;
            t = std::min(t1, t2) > 0.0f ? std::min(t1, t2) : std::max(t1, t2);
        }
    }
    if (t <= 0.0f || t > LANE_FORESIGHT) {
        return {};
    }
    const float x = p.x + v.x * t;
    for (TableSwitchGroup* row : {game.rpmLights, game.driftLights}) {
        for (int i = 0; i < static_cast<int>(row->switches.size()); ++i) {
            if (std::fabs(frame.InverseTransformPoint(row->GetSwitchPosition(i)).x - x) < LANE_HALF_WIDTH) {
                return {row, i, t};
            }
        }
    }
    return {};
}

// Whether pressing finger now would shift a lit letter into the dark lane the ball is about to take
// (a press shifts the rows unless another touch is held or the ball is in a lane).
bool AutoPlayer::PressSpoilsLane(const Game& game, int finger) const {
    if (game.indicatorsFlipped || game.rpmSensorCollision || game.driftSensorCollision || fingers[0].down ||
        fingers[1].down) {
        return false;
    }
    const LanePass next = NextLane(game);
    if (next.row == nullptr) {
        return false;
    }
    const int n = static_cast<int>(next.row->switches.size());
    const int from = finger == 1 ? (next.lane + n - 1) % n : (next.lane + 1) % n;
    return !next.row->switches[static_cast<std::size_t>(next.lane)]->switched &&
           next.row->switches[static_cast<std::size_t>(from)]->switched;
}

// A lit letter in the lane the ball is about to roll through earns nothing: one tap shifts the row
// (left half: towards index 0, right half: towards the last), until that lane holds a dark letter.
// The lane is the one the ball's flight leads into, else the next one of the planned path.
void AutoPlayer::ChangeLanes(Game& game, double now, float y) {
    if (tapFrames > 0) {
        if (--tapFrames == 0) {
            Release(tapFinger);
            tapFinger = -1;
        }
        return;
    }
    if (game.rpmSensorCollision || game.driftSensorCollision || game.indicatorsFlipped ||
        cradle.stage != Stage::NONE || fingers[0].down || fingers[1].down) {
        return;
    }
    const LanePass next = NextLane(game);
    TableSwitchGroup* row = next.row;
    int lane = next.lane;
    if (row == nullptr && planned) {
        for (const AimEvent& event : plan) {
            if (event.frame <= planFrames + 1 || event.frame > planFrames + LANE_LOOK_AHEAD) {
                continue;
            }
            if ((lane = LaneOf(event.name, "RPM", 3)) >= 0) {
                row = game.rpmLights;
            } else if ((lane = LaneOf(event.name, "DRIFT", 5)) >= 0) {
                row = game.driftLights;
            }
            if (row != nullptr) {
                break;
            }
        }
    }
    if (row == nullptr || row->AllSwitchedOn() || !row->switches[static_cast<std::size_t>(lane)]->switched) {
        return;
    }
    const int n = static_cast<int>(row->switches.size());
    const bool leftGives = !row->switches[static_cast<std::size_t>((lane + 1) % n)]->switched;
    const bool rightGives = !row->switches[static_cast<std::size_t>((lane + n - 1) % n)]->switched;
    auto clear = [&](int finger) {
        for (int i = 0; i < static_cast<int>(hands.size()); ++i) {
            if (FingerOf(i) == finger &&
                BallComingTo(game, *hands[static_cast<std::size_t>(i)], FLIPPER_CLEAR)) {
                return false;
            }
        }
        return now >= fingers[static_cast<std::size_t>(finger)].readyAt;
    };
    // Either side gets there in the end (a row turns round); the one that gives at once goes first.
    int finger = -1;
    if (leftGives && clear(0)) {
        finger = 0;
    } else if (rightGives && clear(1)) {
        finger = 1;
    } else if (clear(0)) {
        finger = 0;
    } else if (clear(1)) {
        finger = 1;
    }
    if (finger >= 0) {
        Press(finger, y);
        tapFinger = finger;
        tapFrames = 1;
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
    if (!game.canMoveHands || cradle.stage != Stage::NONE || glm::distance(p, stillAnchor) >= BALL_RADIUS) {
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
    ++frames;
    width = static_cast<float>(screenWidth);
    const float y = static_cast<float>(screenHeight) * 0.1f;  // low, where thumbs rest and no widget is
    if (IsCutScene(game.state)) {
        // The table stands still during a shot: a held cradle stays held, its count of rest restarts.
        cradle.stillFrames = 0;
        return;
    }
    if (game.state != Game::STATE_PLAY) {
        for (int finger = 0; finger < 2; ++finger) {
            if (fingers[static_cast<std::size_t>(finger)].down) {
                Release(finger);
            }
        }
        cradle = Cradle();
        planned = false;
        tapFrames = 0;
        tapFinger = -1;
        return;
    }
    hands = {game.leftHand, game.rightHand, game.upperLeftHand, game.upperRightHand, game.rpmHand};
    if (planned && (plan.empty() || ++planFrames > plan.back().frame + LANE_LOOK_AHEAD)) {
        planned = false;
    }
    liveFrames = game.canMoveHands ? liveFrames + 1 : 0;
    if (!game.canMoveHands) {
        if (cradle.stage != Stage::NONE || tapFrames > 0) {
            cradle = Cradle();
            tapFrames = 0;
            tapFinger = -1;
            if (fingers[0].down) {
                Release(0);
            }
            if (fingers[1].down) {
                Release(1);
            }
        }
        if (fingers[0].down) {
            Release(0);
        }
        Plunger(game, now, y);
    } else {
        Cradling(game, now, y);
        ChangeLanes(game, now, y);
        Flippers(game, now, y);
    }
    Nudge(game, now);
}
