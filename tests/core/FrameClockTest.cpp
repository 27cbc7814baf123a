/*
 * Feeds frame times to a clock that cuts them into steps of 1/480 s, and checks the steps handed
 * out, the remainder and the cap. A part of a step left by one Advance counts towards the next, so
 * results depend on the calls made before on the same clock. The last test covers the static frame
 * time, which it resets before and after so that its counts reach no other test.
 */
#include "engine/core/FrameClock.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"

namespace {

using engine::FrameClock;

TEST(FrameClockTest, TurnsFramesIntoFixedSteps) {
    struct Case {
        double frameSeconds;
        int frames;
        std::vector<int> firstSteps;
        std::int64_t totalSteps;
    };
    // At 1/1000 s a frame is 0.48 of a step, so the first whole step comes in the third frame, at
    // 1.44. Zero and negative times give no steps.
    const Case cases[] = {
        {1.0 / 30.0, 30, {16, 16, 16}, 480},
        {1.0 / 60.0, 60, {8, 8, 8}, 480},
        {1.0 / 144.0, 144, {3, 3, 4}, 480},  // 480/144 = 3.33: the remainder carries over
        {1.0 / 1000.0, 1000, {0, 0, 1}, 480},
        {0.0, 10, {0}, 0},
        {-1.0, 10, {0}, 0},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        std::vector<int> steps;
        for (int i = 0; i < c.frames; ++i) {
            steps.push_back(clock.Advance(c.frameSeconds));
        }
        for (std::size_t i = 0; i < c.firstSteps.size(); ++i) {
            EXPECT_EQ(steps[i], c.firstSteps[i]) << c.frameSeconds << " frame " << i;
        }
        // One second of frames is 480 steps, give or take the step still accumulating.
        EXPECT_NEAR(static_cast<double>(clock.TotalSteps()), static_cast<double>(c.totalSteps), 1.0)
            << c.frameSeconds;
        EXPECT_GE(clock.Alpha(), 0.0);
        EXPECT_LT(clock.Alpha(), 1.0);
    }
}

TEST(FrameClockTest, AStallIsCappedAndForgotten) {
    FrameClock clock(1.0 / 480.0, 60);
    // 5 s are 2400 steps, of which the cap lets 60 through.
    EXPECT_EQ(clock.Advance(5.0), 60);
    EXPECT_EQ(clock.DroppedSteps(), 2400 - 60);
    // No debt carried into the next frame.
    EXPECT_EQ(clock.Advance(1.0 / 30.0), 16);
}

TEST(FrameClockTest, TimeCountsFrames) {
    engine::Time::Reset();
    engine::Time::BeginFrame(0.25f);
    engine::Time::BeginFrame(0.5f);
    EXPECT_EQ(engine::Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(engine::Time::TimeSinceStart(), 0.75);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    EXPECT_FLOAT_EQ(engine::Time::FIXED_DELTA_TIME * 480.0f, 1.0f);
    engine::Time::Reset();
}

}  // namespace
