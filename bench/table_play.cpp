// The table in play under real Bullet: one physics step with the ball moving, beside a bare Bullet world
// of the same shapes and ball in the same run; the tunnelling trial (balls fired at twice the speed
// cap at every kind of element, from many angles, counting passes through); and headless autoplay
// speed (simulated seconds per wall second).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BareWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/PlayDriver.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/Hand.h"
#include "table/Mushroom.h"
#include "table/Pusher.h"
#include "table/TableHitSwitch.h"

namespace {

using engine::Vector3;

constexpr float BALL_RADIUS = 0.135f;
constexpr float CAP = 18.0f;  // the ball's speed cap, units/s

// The table scene started headless, in play, with its own data directory.
struct PlayingTable {
    std::filesystem::path data;
    std::unique_ptr<GameLoop> loop;
    Game* game = nullptr;

    PlayingTable() {
        data = std::filesystem::temp_directory_path() / ("korvane-bench-play-" + std::to_string(::getpid()));
        engine::DataDirectory::Set(data.string());
        engine::ApplicationOptions options;
        options.headless = true;
        options.fixedFrameTime = true;
        options.frameTime = 1.0f / 60.0f;
        loop = std::make_unique<GameLoop>(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        loop->Start();
        game = &loop->GetGame();
        for (int i = 0; i < 125; ++i) {
            loop->Frame();
        }
        game->StartNewGame();
        game->canMoveHands = true;
    }
    ~PlayingTable() {
        loop.reset();
        std::filesystem::remove_all(data);
    }
    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Of(loop->Scene()); }
    engine::RigidBody& BallBody() { return *game->ball->body; }
};

// A lively ball among the pop bumpers, sent off again whenever it slows down.
const Vector3 LIVELY_START(-0.3f, 0.0f, 2.0f);
const Vector3 LIVELY_KICK(3.0f, 0.0f, 6.0f);

void BM_TablePlayStep(benchmark::State& state) {
    PlayingTable table;
    engine::RigidBody& ball = table.BallBody();
    table.game->ball->TestReset(Vector3(LIVELY_START.x, table.game->ball->startPosition.y, LIVELY_START.z));
    ball.SetVelocity(LIVELY_KICK);
    for (auto _ : state) {
        if (glm::length(ball.Velocity()) < 2.0f) {
            ball.SetVelocity(LIVELY_KICK);
        }
        table.game->FixedUpdate();
        table.World().Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TablePlayStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    PlayingTable table;
    engine::RigidBody& ball = table.BallBody();
    table.game->ball->TestReset(Vector3(LIVELY_START.x, table.game->ball->startPosition.y, LIVELY_START.z));
    ball.SetVelocity(LIVELY_KICK);
    table.World().Step();
    engine::BareWorld bare(table.World());
    for (auto _ : state) {
        if (glm::length(bare.Velocity(ball)) < 2.0f) {
            bare.SetVelocity(ball, LIVELY_KICK);
        }
        bare.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// One kind of element to fire at: where it is, the direction a ball meets it in, and whether a ball
// at a point has got through it.
struct Target {
    std::string name;
    Vector3 centre;
    Vector3 inward;              // unit, in the playfield's plane: the direction of a head-on shot
    float tangentSpread = 0.0f;  // shots are offset along the surface by up to this, units
    std::function<bool(const Vector3&)> through;  // none: aimed at a round element's centre
    std::function<void(Game&)> before;            // e.g. start a flipper's swing as the ball flies
    float reach = 0.0f;                           // round elements: their radius plus the ball's, units
    int maxAngle = 60;                            // degrees either side of head-on
    float approach = 0.35f;                       // gap between the ball and the element at the start, units
};

void BM_Tunnelling(benchmark::State& state) {
    PlayingTable table;
    Game& game = *table.game;
    engine::Scene& scene = table.loop->Scene();
    const float floorY = game.ball->startPosition.y;
    auto flat = [](Vector3 v) {
        v.y = 0.0f;
        return glm::normalize(v);
    };
    // Through a flat element: beyond its far face, and not round one of its ends (a ball rounding an
    // end is counted by neither test).
    auto pastPlane = [](Vector3 point, Vector3 normal, float depth, float halfLength = 1.0f) {
        const Vector3 side(normal.z, 0, -normal.x);
        return [=](const Vector3& p) {
            return glm::dot(p - point, normal) > depth && std::fabs(glm::dot(p - point, side)) < halfLength;
        };
    };
    std::vector<Target> targets;
    // Walls: the outer wall's left side, the shooter lane wall, a lane guide.
    targets.push_back({"outer wall", Vector3(-2.8f, floorY, 0.0f), Vector3(-1, 0, 0), 0.3f,
                       pastPlane(Vector3(-2.8f, 0, 0), Vector3(-1, 0, 0), 0.12f), nullptr});
    targets.push_back({"shooter lane wall", Vector3(2.27f, floorY, 0.0f), Vector3(1, 0, 0), 0.3f,
                       pastPlane(Vector3(2.27f, 0, 0), Vector3(1, 0, 0), 0.06f), nullptr});
    {
        // The middle DRIFT lane guide's left face; it is only 0.5 long, so shots stay off its ends, and
        // they start close, clear of the next guide 0.43 away.
        const Vector3 c(-1.21f, floorY, 4.7f);
        targets.push_back({"lane guide", c, Vector3(1, 0, 0), 0.08f,
                           pastPlane(c, Vector3(1, 0, 0), 0.13f, 0.2f), nullptr, 0.0f, 60, 0.1f});
    }
    // Posts and pop bumpers: aimed at their centres; a ball that bounces never passes the centre.
    for (auto [path, radius] :
         {std::pair{"/table/walls/slingPost0", 0.07f}, std::pair{"/table/mushroom3", 0.12f}}) {
        Vector3 c = scene.FindRequired(path).GetTransform().Position();
        c.y = floorY;
        targets.push_back({path, c, Vector3(0, 0, -1), 0.0f, nullptr, nullptr, radius + BALL_RADIUS});
    }
    // Slingshot kickers, stand-up targets: along their faces' normals.
    for (const char* path : {"/table/leftBumperAxis/leftBumper", "/table/rightBumperAxis/rightBumper"}) {
        const engine::Transform& t = scene.FindRequired(path).GetTransform();
        Vector3 c = t.Position();
        c.y = floorY;
        const Vector3 in = -flat(t.Forward());
        targets.push_back({path, c, in, 0.3f, pastPlane(c, in, 0.03f), nullptr});
    }
    {
        const engine::Transform& t =
            scene.FindRequired("/table").GetComponentInChildren<TableHitSwitch>()->GetTransform();
        Vector3 c = t.Position();
        c.y = floorY;
        const Vector3 in = flat(t.Forward());
        targets.push_back({"target", c, in, 0.08f, pastPlane(c, in, 0.05f, 0.12f), nullptr});
    }
    // The plunger's tip, from up the lane.
    {
        Vector3 c = game.pusher->body->Position();
        c.y = floorY;
        targets.push_back({"plunger", c, Vector3(0, 0, -1), 0.05f,
                           pastPlane(c, Vector3(0, 0, -1), 0.12f, 0.15f), nullptr, 0.0f, 20});
    }
    // Flippers, still and swinging up into the ball.
    for (Hand* hand :
         {game.leftHand, game.rightHand, game.upperLeftHand, game.upperRightHand, game.rpmHand}) {
        for (bool swinging : {false, true}) {
            const Vector3 pivot = hand->GetTransform().Position();
            const Vector3 along = flat(hand->RestRotation() * Vector3(1, 0, 0));
            Vector3 down(along.z, 0, -along.x);  // perpendicular to the blade
            if (down.z > 0.0f) {
                down = -down;
            }
            Vector3 c = pivot + along * 0.4f;
            c.y = floorY;
            float length = 0.0f;  // the blade's reach from its pivot, units
            for (const engine::Vector3& v :
                 hand->GetObject().GetComponentOptional<engine::MeshFilter>()->Mesh()->positions) {
                length = std::max(length, std::hypot(v.x, v.z));
            }
            // Through means the ball crossed the blade's line inside the blade (not round its tip)
            // and got well under it. The crossing is remembered from step to step of a shot.
            auto crossedAt = std::make_shared<float>(-1.0f);
            auto wasAbove = std::make_shared<bool>(true);
            auto through = [hand, pivot, length, crossedAt, wasAbove](const Vector3& p) {
                Vector3 a = hand->body->Rotation() * Vector3(1, 0, 0);
                a.y = 0.0f;
                a = glm::normalize(a);
                Vector3 d(a.z, 0, -a.x);
                if (d.z > 0.0f) {
                    d = -d;
                }
                const float s = glm::dot(p - pivot, a);
                const float depth = glm::dot(p - pivot, d);
                if (*wasAbove && depth >= 0.0f) {
                    *crossedAt = s;
                }
                *wasAbove = depth < 0.0f;
                return depth > 0.12f && *crossedAt > 0.1f && *crossedAt < length - 0.1f;
            };
            std::function<void(Game&)> before;
            before = [hand, swinging, crossedAt, wasAbove](Game&) {
                *crossedAt = -1.0f;
                *wasAbove = true;
                hand->touch = swinging;
            };
            targets.push_back(
                {hand->statsKey + (swinging ? " swinging" : " still"), c, down, 0.25f, through, before});
        }
    }

    int fired = 0, passed = 0;
    std::vector<std::string> passes;
    for (auto _ : state) {
        for (const Target& target : targets) {
            for (int angle = -target.maxAngle; angle <= target.maxAngle; angle += 5) {
                for (float offset : {-1.0f, 0.0f, 1.0f}) {
                    if (target.tangentSpread == 0.0f && offset != 0.0f) {
                        continue;
                    }
                    for (Hand* hand : {game.leftHand, game.rightHand, game.upperLeftHand, game.upperRightHand,
                                       game.rpmHand}) {
                        hand->touch = false;
                        hand->Reset();
                        hand->lastTouch = false;
                        hand->addForce = false;
                    }
                    game.pusher->Reset();
                    game.leftBumper->Reset();
                    game.rightBumper->Reset();
                    const float a = glm::radians(static_cast<float>(angle));
                    const Vector3 in = target.inward;
                    const Vector3 side(in.z, 0, -in.x);
                    const Vector3 dir = glm::normalize(in * std::cos(a) + side * std::sin(a));
                    const Vector3 aim = target.centre + side * (offset * target.tangentSpread);
                    const Vector3 start = aim - dir * (BALL_RADIUS + target.approach);
                    game.ball->TestReset(start);
                    game.ball->body->SetVelocity(dir * (2.0f * CAP));
                    if (target.before) {
                        target.before(game);
                    }
                    // A ball turned back has met the element: from then on it may wander anywhere.
                    bool through = false, turned = false;
                    for (int step = 0; step < 96 && !through && !turned; ++step) {
                        // The flippers, kickers and plunger are driven; the ball's cap is left out so that
                        // it meets the element at twice the cap.
                        game.leftBumper->ManagedFixedUpdate();
                        game.rightBumper->ManagedFixedUpdate();
                        game.pusher->ManagedFixedUpdate();
                        for (Hand* hand : {game.leftHand, game.rightHand, game.upperLeftHand,
                                           game.upperRightHand, game.rpmHand}) {
                            hand->ManagedFixedUpdate();
                        }
                        table.World().Step();
                        const Vector3 p = game.ball->body->Position();
                        turned = glm::dot(game.ball->body->Velocity(), dir) < 0.0f;
                        const Vector3 across(dir.z, 0, -dir.x);
                        through = target.through
                                      ? target.through(p)
                                      : glm::dot(p - aim, dir) > 0.0f &&
                                            std::fabs(glm::dot(p - aim, across)) < target.reach - 0.02f;
                    }
                    ++fired;
                    if (through) {
                        ++passed;
                        const Vector3 p = game.ball->body->Position();
                        char where[96];
                        std::snprintf(where, sizeof where, " deg, offset %+.0f, ball at (%.2f, %.2f, %.2f)",
                                      offset, p.x, p.y, p.z);
                        passes.push_back(target.name + " at " + std::to_string(angle) + where);
                    }
                }
            }
        }
    }
    state.counters["balls_fired"] = fired;
    state.counters["passed_through"] = passed;
    for (const std::string& pass : passes) {
        std::fprintf(stderr, "passed through: %s\n", pass.c_str());
    }
}
BENCHMARK(BM_Tunnelling)->Iterations(1)->Unit(benchmark::kMillisecond);

// Headless autoplay on one core: simulated seconds per wall-clock second.
void BM_AutoplaySpeed(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvane-bench-autoplay-" + std::to_string(::getpid()));
    engine::DataDirectory::Set(data.string());
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        engine::Time::Reset();
        Game::randomSeed = 1;
        PlayDriver driver;
        std::string error;
        driver.Open({true, true, "", ""}, error);
        engine::ApplicationOptions options;
        options.headless = true;
        options.fixedFrameTime = true;
        options.frameTime = 1.0f / 60.0f;
        options.maxSeconds = 120.0;
        GameLoop loop(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        loop.Start();
        driver.Attach(loop);
        const auto begin = std::chrono::steady_clock::now();
        while (loop.Frame()) {
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += engine::Time::TimeSinceStart();
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutoplaySpeed)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
