/*
 * Checks two static tables of Game without loading a scene: the blink pattern, and the state names
 * with three fixed state numbers.
 */
#include <gtest/gtest.h>

#include "game/Game.h"

namespace {

TEST(GameBlinkSequance, ThreeOnThreeOffNineTimesThenSixOn) {
    std::string pattern;
    for (bool on : Game::blinkSequance) {
        pattern += on ? '1' : '0';
    }
    std::string expected;
    // Nine groups of six plus the final six make 60 entries, and comparing whole strings also
    // catches a wrong length.
    for (int i = 0; i < 9; ++i) {
        expected += "111000";
    }
    expected += "111111";
    EXPECT_EQ(pattern, expected);
}

TEST(GameStateName, NamesEveryStateAndNothingElse) {
    struct Case {
        std::uint8_t value;
        const char* name;
    };
    // 1 and 33 have no state, and 255 is the type's maximum. EXPECT_STREQ tells null from "", so
    // StateName must return an empty string there.
    const Case cases[] = {{Game::STATE_MAIN_MENU, "STATE_MAIN_MENU"},
                          {1, ""},
                          {Game::STATE_PLAY, "STATE_PLAY"},
                          {Game::STATE_SHOW_SCORE_MULTIPLIER, "STATE_SHOW_SCORE_MULTIPLIER"},
                          {Game::STATE_GET_NICK, "STATE_GET_NICK"},
                          {Game::STATE_WARM_UP, "STATE_WARM_UP"},
                          {Game::STATE_INSERT_COIN, "STATE_INSERT_COIN"},
                          {33, ""},
                          {255, ""}};
    for (const Case& c : cases) {
        EXPECT_STREQ(Game::StateName(c.value), c.name) << int(c.value);
    }
    EXPECT_EQ(Game::STATE_INSERT_COIN, 32);
    EXPECT_EQ(Game::STATE_WARM_UP, 31);
    EXPECT_EQ(Game::STATE_CUTSCENE_END, 20);
}

}  // namespace
