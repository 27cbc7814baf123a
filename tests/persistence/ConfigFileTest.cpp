/*
 * Pins down the byte layout of the config file and the limits applied to settings. The config
 * tests encode a filled ConfigFile, compare or cut the bytes and decode them into a fresh object;
 * the others call SettingsLimits with values inside and outside the ranges. Reordering fields or
 * changing a width breaks the layout test.
 */
#include "persistence/ConfigFile.h"

#include <gtest/gtest.h>

#include "persistence/SettingsLimits.h"

TEST(ConfigFile, WritesTheExactLayout) {
    ConfigFile config;
    config.deviceUID = "ab";
    config.lang = 1;
    config.musicVolume = 65;
    config.sfxVolume = 80;
    config.graphicsQualityLevel = 2;
    config.graphicsResolution = 50;
    config.graphicsFrameRate = 30;
    // Each letter is one UTF-16 code unit, so the length prefix below is 4: it counts bytes, not
    // characters.
    config.userNick = "Żó";
    const std::vector<std::uint8_t> expected = {
        0x01,                          // marker
        0x04, 'a',  0x00, 'b',  0x00,  // deviceUID
        0x01,                          // LANG
        65,   0,    0,    0,           // musicVolume
        80,   0,    0,    0,           // sfxVolume
        2,    0,    0,    0,           // graphicsQualityLevel
        50,   0,    0,    0,           // graphicsResolution
        30,   0,    0,    0,           // graphicsFrameRate
        0x04, 0x7B, 0x01, 0xF3, 0x00,  // userNick: U+017B U+00F3
    };
    EXPECT_EQ(config.Encode(), expected);

    ConfigFile read;
    std::string error;
    ASSERT_TRUE(read.Decode(expected, error)) << error;
    // Encoding the decoded object again compares all the fields at once.
    EXPECT_EQ(read.Encode(), expected);
}

TEST(ConfigFile, AShortFileFailsAndKeepsWhatWasReadBeforeTheCut) {
    ConfigFile config;
    config.deviceUID = "device";
    config.lang = 1;
    config.musicVolume = 40;
    const std::vector<std::uint8_t> bytes = config.Encode();
    // Marker 1, length prefix 1, "device" as 6 units of 2 bytes, language 1: the cut after 15
    // bytes falls right before musicVolume.
    const std::size_t afterLanguage = 1 + 1 + 12 + 1;
    ConfigFile read;
    // Differs from the encoded 40, which shows that Decode left the field alone.
    read.musicVolume = 77;
    std::string error;
    EXPECT_FALSE(read.Decode(std::span(bytes).first(afterLanguage), error));
    EXPECT_NE(error.find("Unexpected end of data"), std::string::npos) << error;
    EXPECT_EQ(read.deviceUID, "device");
    EXPECT_EQ(read.lang, 1);
    EXPECT_EQ(read.musicVolume, 77) << "not reached";
}

TEST(SettingsLimits, VolumesInDecibels) {
    struct Case {
        int percent;
        float decibels;
    };
    // The expected values fit 20 * ln(0.001 + 0.999 * p / 100): 50 gives 20 * ln(0.5005) =
    // -13.843, and 0 ends at a finite -138.155. Percentages outside 0 to 100 give the value of the
    // nearer end.
    const Case cases[] = {{0, -138.155f}, {50, -13.843f},  {65, -8.605f}, {80, -4.458f},
                          {100, 0.0f},    {-5, -138.155f}, {105, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SettingsLimits::VolumeDecibels(c.percent), c.decibels, 0.001f) << c.percent << " %";
    }
}

TEST(SettingsLimits, RangesOfTheOtherSettings) {
    EXPECT_EQ(SettingsLimits::LimitFrameRate(75), 60);
    EXPECT_EQ(SettingsLimits::LimitFrameRate(30), 30);
    EXPECT_EQ(SettingsLimits::LimitFrameRate(25), 30);
    EXPECT_EQ(SettingsLimits::LimitFrameRate(45), 45);
    EXPECT_EQ(SettingsLimits::ClampResolution(20), 30);
    EXPECT_EQ(SettingsLimits::ClampResolution(110), 100);
    EXPECT_EQ(SettingsLimits::ClampQualityLevel(-1, 6), 0);
    // The second argument is the number of levels, so the highest index is one less: 9 of 6
    // becomes 5.
    EXPECT_EQ(SettingsLimits::ClampQualityLevel(9, 6), 5);
    EXPECT_EQ(SettingsLimits::ScaledSide(1080, 35), 378);
    EXPECT_EQ(SettingsLimits::ScaledSide(1920, 35), 672);
    EXPECT_EQ(SettingsLimits::ScaledSide(1080, 100), 1080);
}
