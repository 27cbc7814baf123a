/*
 * Checks the fixed table of quality levels and how out-of-range indices are handled, without
 * opening a window.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"

using engine::QualitySettings;

TEST(QualitySettings, SixNamedLevelsWithTheirAntiAliasing) {
    struct Level {
        const char* name;
        int samples;
    } levels[] = {{"QUALITY_VERY_LOW", 0}, {"QUALITY_LOW", 0},       {"QUALITY_MEDIUM", 0},
                  {"QUALITY_HIGH", 2},     {"QUALITY_VERY_HIGH", 4}, {"QUALITY_ULTRA", 8}};
    ASSERT_EQ(QualitySettings::Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(QualitySettings::Name(i), levels[i].name);
        EXPECT_EQ(QualitySettings::AntiAliasing(i), levels[i].samples);
    }
    // Holds only while no earlier test in the process has left another level set.
    EXPECT_EQ(QualitySettings::Current(), 2) << "medium at start";
    // Out-of-range levels are clamped: 9 becomes 5 and -1 becomes 0.
    QualitySettings::Set(9, true);
    EXPECT_EQ(QualitySettings::Current(), 5);
    QualitySettings::Set(-1, false);
    EXPECT_EQ(QualitySettings::Current(), 0);
    EXPECT_EQ(QualitySettings::Name(6), "");
    QualitySettings::Set(2, true);
}
