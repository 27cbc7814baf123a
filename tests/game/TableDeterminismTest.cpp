// The whole table is deterministic and pinned: a seeded bot plays the real scene on a fixed frame
// time, and a hash of where everything ended up must equal the recorded value. A change that alters
// the simulation (physics, tuning, rules, the bot) changes the hash; update PINNED_HASH on purpose and
// say so in the commit message.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/PlayDriver.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "tests/game/TableSceneFixture.h"

namespace {

constexpr std::uint64_t PINNED_HASH = 0x3ccae7e844c46ae1;
constexpr int FRAMES = 3600;  // a minute of play at 60 frames per second

class Fnv1a {
public:
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
        }
    }
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(const engine::Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const engine::Quaternion& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

}  // namespace

TEST_F(TableScene, ASeededRunOfTheRealTableEndsExactlyWhereItIsPinned) {
    Game::randomSeed = 7;
    Game& game = StartTable();
    PlayDriver driver;
    PlayDriver::Settings settings;
    settings.play = true;
    settings.autoplay = true;
    std::string error;
    ASSERT_TRUE(driver.Open(settings, error)) << error;
    driver.Attach(*loop);
    RunFrames(FRAMES);

    Fnv1a hash;
    hash.Add(static_cast<std::uint64_t>(game.state));
    hash.Add(static_cast<std::uint64_t>(game.score));
    hash.Add(game.ball->body->Position());
    hash.Add(game.ball->body->Velocity());
    hash.Add(game.ball->body->AngularVelocity());
    for (Hand* hand :
         {game.leftHand, game.rightHand, game.upperLeftHand, game.upperRightHand, game.rpmHand}) {
        hash.Add(hand->GetObject().GetTransform().Rotation());
    }
    EXPECT_GT(game.score, 0) << "the bot scored nothing: the run plays no table";
    EXPECT_EQ(hash.Value(), PINNED_HASH) << "hash of this run: 0x" << std::hex << hash.Value();
}
