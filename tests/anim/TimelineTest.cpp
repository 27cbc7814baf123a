/*
 * Plays short timelines on the object "thing" and reads the result from its x position and its
 * Recorder's log. Most tests share one sequence and differ in the wrap mode, which decides what
 * happens past the 2 s mark. The object moves one unit per second, so x also tells the timeline's
 * time. The last test needs no player: it checks that loading a scene validates the signals of a
 * timeline held in a component's field.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneError.h"
#include "tests/anim/AnimFixture.h"

namespace {

using engine::TimelinePlayer;
using engine::WrapMode;

// Ten frames a second, 2 s long: the object slides 0 -> 2 along x; signals at frames 0, 5 and 15.
const char* SEQUENCE = R"({
  "frameRate": 10, "frames": 20,
  "tracks": [{"name": "slide", "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [2, [2, 0, 0]]]}]}],
  "signals": [{"frame": 15, "function": "Count", "int": 15}, {"frame": 0, "function": "Count", "int": 0},
              {"frame": 5, "function": "Level", "float": 0.5}]
})";

class TimelineTest : public AnimScene {
protected:
    // Loads a new scene and starts the shared sequence in it. The asset and the mode are set
    // before Play, so the first update already runs with both. The reference belongs to the scene
    // and ends with it.
    TimelinePlayer& Player(WrapMode mode) {
        LoadScene(R"({"type": "TimelinePlayer"})");
        TimelinePlayer& player = Thing().RequireComponent<TimelinePlayer>();
        player.SetAsset(engine::Timeline::Load(WriteFile("sequence.json", SEQUENCE)));
        player.extrapolationMode = mode;
        player.Play();
        return player;
    }
};

// The file lists its signals as 15, 0, 5, so the log shows that they are sorted by frame.
TEST_F(TimelineTest, FiresItsSignalsInFrameOrderAndHoldsTheLastFrame) {
    TimelinePlayer& player = Player(WrapMode::HOLD);
    Run(1, 0.1f);
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Count 0"}));
    Run(9, 0.1f);  // 1.0 s
    // The six decimals come from std::to_string in Recorder::Level.
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Count 0", "Level 0.500000"}));
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 1.0f, 1e-4f);
    Run(30, 0.1f);
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Count 0", "Level 0.500000", "Count 15"}));
    EXPECT_TRUE(player.IsPlaying());
    // An exact compare, though 40 steps of 0.1f do not add up to a round number: the time is held
    // at the end and not summed further.
    EXPECT_DOUBLE_EQ(player.Time(), 2.0);
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(TimelineTest, LoopsFromTheStartFiringEveryLapAndNoneStopsAtTheEnd) {
    TimelinePlayer& looping = Player(WrapMode::LOOP);
    Run(45, 0.1f);  // 4.5 s: laps at 0, 2 and 4 s
    EXPECT_EQ(std::count(Log().calls.begin(), Log().calls.end(), "Count 0"), 3);
    EXPECT_EQ(std::count(Log().calls.begin(), Log().calls.end(), "Count 15"), 2);
    // 4.5 s less two laps of 2 s. The signal at 1.5 s has fired at 1.5 and 3.5 s and is next due
    // at 5.5 s.
    EXPECT_NEAR(looping.Time(), 0.5, 1e-4);
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 0.5f, 1e-4f);

    // Ends the looping player's scene. The next one brings a new Recorder with an empty log, so
    // the count of 3 below belongs to the second run alone.
    scene.reset();
    TimelinePlayer& once = Player(WrapMode::NONE);
    Run(30, 0.1f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(Log().calls.size(), 3u);
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(TimelineTest, ASignalThatStopsThePlayerEndsTheFrameThere) {
    LoadScene(R"({"type": "TimelinePlayer"})");
    TimelinePlayer& player = Thing().RequireComponent<TimelinePlayer>();
    player.SetAsset(engine::Timeline::Load(WriteFile("stop.json", R"({"frameRate": 10,
        "tracks": [{"curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]}],
        "signals": [{"frame": 3, "function": "Ping"}, {"frame": 4, "function": "Count", "int": 4}]})")));
    // Runs inside the player's own update, so the player has to notice between two signals that it
    // was stopped.
    Log().onPing = [&player] {
        player.Stop();
        player.enabled = false;
    };
    player.Play();
    Run(3, 0.1f);
    Run(1, 0.35f);  // frames 3 and 4 both fall in this update: the first one stops the player
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Ping"}));
    EXPECT_FALSE(player.IsPlaying());
    // The pose of the frame was written before its signals: the object stands at 0.65 s.
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 0.65f, 1e-4f);
    Run(5, 0.1f);
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 0.65f, 1e-4f) << "stopped";
}

// Holder has a timeline field and no player, and nothing on "thing" registers CoinInserted. The
// type must be registered before the scene that names it is loaded.
TEST_F(TimelineTest, ATimelineFieldNamingAMissingMethodBreaksTheSceneAtLoad) {
    struct Holder : engine::Component {
        std::shared_ptr<const engine::Timeline> sequence;
    };
    registry.Register<Holder>("Holder").Field("sequence", &Holder::sequence);
    const std::string file =
        WriteFile("coin.json", R"({"signals": [{"frame": 30, "function": "CoinInserted"}]})");
    try {
        LoadScene(R"({"type": "Holder", "sequence": ")" + file + R"("})");
        FAIL() << "the scene loaded";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("\"CoinInserted\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("frame 30"), std::string::npos) << e.what();
    }
}

}  // namespace
