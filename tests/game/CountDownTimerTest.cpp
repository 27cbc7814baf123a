#include "game/CountDownTimer.h"

#include <gtest/gtest.h>

namespace {

struct TickCase {
    float start;            // seconds set before ticking
    float step;             // frame time of every tick, seconds
    int ticksBeforeExpiry;  // ticks that still report time left
};

class CountDownTimerTicks : public testing::TestWithParam<TickCase> {};

TEST_P(CountDownTimerTicks, ReportsExpiryOnTheExpiringTickAndEveryLaterOne) {
    const TickCase c = GetParam();
    CountDownTimer timer;
    timer.SetTime(c.start);
    for (int i = 0; i < c.ticksBeforeExpiry; ++i) {
        EXPECT_FALSE(timer.Tick(c.step)) << "tick " << i;
        EXPECT_TRUE(timer.IsMoreTime());
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(timer.Tick(c.step)) << "tick after expiry " << i;
        EXPECT_TRUE(timer.TimeReached());
        EXPECT_FALSE(timer.IsMoreTime());
        EXPECT_EQ(timer.time, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CountDownTimerTicks,
                         testing::Values(TickCase{0.0f, 1.0f / 60, 0},   // never set: expired from the start
                                         TickCase{0.5f, 0.25f, 1},       // exact landing on zero
                                         TickCase{0.5f, 1.0f / 60, 29},  // warm-up's first step at 60 Hz
                                         TickCase{2.0f, 0.3f, 6},        // overshoot clamps to zero
                                         TickCase{0.1f, 5.0f, 0}));      // one long frame

TEST(CountDownTimer, DirectAssignmentRestartsAnExpiredTimer) {
    CountDownTimer timer;
    EXPECT_TRUE(timer.Tick(0.1f));
    timer.time = 0.2f;
    EXPECT_FALSE(timer.Tick(0.1f));
    EXPECT_TRUE(timer.Tick(0.15f));
}

}  // namespace
