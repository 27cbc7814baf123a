/*
 * Simulates the same small table three times, twice in this process and once in a forked child,
 * and requires one identical 64-bit hash from all three. RunWorld builds the scene, starts it,
 * then drives and steps it, folding the motion into the hash through Mix after each step. Because
 * every round depends on the one before, the values must be mixed in the same order on each run.
 * The child passes its result back through a pipe.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"
#include "engine/math/Euler.h"

namespace {

using namespace physics_test;

// Compares exact bits, with no tolerance, so even 0 and -0 give different hashes. The copy relies
// on Vector3 starting with three packed 32-bit floats. The multiplication wraps modulo 2^64, which
// is well defined for unsigned values.
void Mix(std::uint64_t& hash, const Vector3& v) {
    std::uint32_t bits[3];
    std::memcpy(bits, &v, sizeof bits);
    for (std::uint32_t b : bits) {
        hash = (hash ^ b) * 1099511628211ull;  // FNV-1a over the raw float bits
    }
}

// A small table: a tilted floor, walls, three balls, a driven flipper; 10,000 steps.
std::uint64_t RunWorld() {
    engine::Scene scene;
    auto& world = engine::PhysicsWorld::Of(scene);
    // The boxes stay level; the tilt is in gravity, whose z part pulls the balls towards the
    // bottom wall at z = -4.
    world.SetGravity(Vector3(0, -9.74f, -1.11f));
    AddBox(scene, "floor", Vector3(0, -0.05f, 0), Vector3(4, 0.1f, 8));
    AddBox(scene, "left", Vector3(-2, 0.2f, 0), Vector3(0.05f, 0.5f, 8));
    AddBox(scene, "right", Vector3(2, 0.2f, 0), Vector3(0.05f, 0.5f, 8));
    AddBox(scene, "bottom", Vector3(0, 0.2f, -4), Vector3(4, 0.5f, 0.05f));
    std::vector<engine::Object*> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(
            &AddBall(scene, Vector3(-1.0f + static_cast<float>(i), 0.2f, 2.0f + 0.3f * static_cast<float>(i)),
                     0.135f, true));
    }
    engine::Object& flipper = scene.CreateObject("flipper");
    flipper.GetTransform().SetPosition(Vector3(0, 0.1f, -3));
    flipper.AddComponent<engine::BoxCollider>().size = Vector3(1, 0.1f, 0.2f);
    auto& flipperBody = flipper.AddComponent<engine::RigidBody>();
    flipperBody.zeroLocalInertia = true;
    flipperBody.useGravity = false;
    flipperBody.linearFactor = Vector3(0);
    flipperBody.neverSleep = true;
    // One 120-step phase would change the speed by 200 * 0.25 = 50, so this cap is reached within
    // the drive.
    flipperBody.maxAngularVelocity = 25.132742f;
    scene.Start();
    Body(*balls[0]).SetVelocity(Vector3(3, 0, 1));

    std::uint64_t hash = 1469598103934665603ull;
    for (int step = 0; step < 10000; ++step) {
        // Drive the flipper up and down every 0.25 s.
        const bool up = (step / 120) % 2 == 0;
        flipperBody.AddAngularVelocityChange(Vector3(0, up ? 200.0f : -200.0f, 0) *
                                             engine::Time::FIXED_DELTA_TIME);
        world.Step();
        for (engine::Object* ball : balls) {
            // Hashing after each step catches runs that part for a while and end up in the same
            // place.
            Mix(hash, ball->GetTransform().Position());
            Mix(hash, Body(*ball).Velocity());
        }
        Mix(hash, engine::Euler::FromQuaternion(flipper.GetTransform().Rotation()));
    }
    for (engine::Object* ball : balls) {
        hash += Heard(*ball).begins.size();
    }
    return hash;
}

TEST(DeterminismTest, SameInputsGiveTheSameTrajectories) {
    const std::uint64_t first = RunWorld();
    const std::uint64_t second = RunWorld();
    EXPECT_EQ(first, second);

    // And in a fresh process, where no allocation or cache of this one can help.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        const std::uint64_t hash = RunWorld();
        const ssize_t written = write(channel[1], &hash, sizeof hash);
        // _exit ends the child here, so it neither runs the parent's exit handlers nor carries on
        // with the remaining tests.
        _exit(written == sizeof hash ? 0 : 1);
    }
    // While the parent held a write end open, a child that died before writing would leave read
    // waiting forever; with it closed, read returns 0.
    close(channel[1]);
    std::uint64_t fromChild = 0;
    const ssize_t got = read(channel[0], &fromChild, sizeof fromChild);
    close(channel[0]);
    int status = 0;
    // The child is reaped before the assertion below, which returns from the test when it fails.
    waitpid(child, &status, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof fromChild));
    EXPECT_EQ(fromChild, first);
}

}  // namespace
