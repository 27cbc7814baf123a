// The six quality levels step up in cost, and textures are drawn from a halved copy at the levels
// whose largest texture side they exceed.

#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"

using engine::QualitySettings;

namespace {

using QualityLevelsTest = RenderFixture;

TEST_F(QualityLevelsTest, EachLevelSpendsAtLeastWhatTheOneBelowDoes) {
    // Starts at 1 because each level is compared with its neighbour at i - 1. A setting may stay
    // equal or rise from one level to the next, but not fall.
    for (int i = 1; i < QualitySettings::Count(); ++i) {
        const engine::QualityLevel& below = QualitySettings::Level(i - 1);
        const engine::QualityLevel& level = QualitySettings::Level(i);
        SCOPED_TRACE(level.name);
        EXPECT_GE(level.antiAliasing, below.antiAliasing);
        EXPECT_GE(level.pointLights, below.pointLights);
        EXPECT_GE(level.shadows, below.shadows);
        EXPECT_GE(level.reflections, below.reflections);
        EXPECT_GE(level.bloom, below.bloom);
        EXPECT_GE(level.maxTextureSize, below.maxTextureSize);
        EXPECT_GE(level.smoothUpscale, below.smoothUpscale);
        // Equal values pass every check above, so this one rejects two identical neighbours.
        // smoothUpscale is not counted: a level that differs in nothing else fails here.
        EXPECT_TRUE(level.antiAliasing != below.antiAliasing || level.pointLights != below.pointLights ||
                    level.shadows != below.shadows || level.reflections != below.reflections ||
                    level.bloom != below.bloom || level.maxTextureSize != below.maxTextureSize)
            << "differs from the level below";
    }
}

TEST_F(QualityLevelsTest, LargeTexturesUploadHalvedAtLowLevels) {
    // Four bytes per texel, with the width as the longer side, so the width is what the level's
    // limit acts on.
    auto texture = engine::Texture::FromPixels(2048, 1024, std::vector<std::uint8_t>(2048 * 1024 * 4, 200));
    QualitySettings::Set(2, true);
    ASSERT_NE(texture->Handle(), 0u);
    EXPECT_EQ(texture->UploadedWidth(), 2048);
    QualitySettings::Set(0, true);
    // Handle() is asked for again after each change of level, before the uploaded width is read.
    texture->Handle();
    // Halving 2048 has to land exactly on the limit, as it does for 1024 or 512.
    EXPECT_EQ(texture->UploadedWidth(), QualitySettings::Level(0).maxTextureSize);
    // Also leaves level 2 set, the level other tests expect to start from.
    QualitySettings::Set(2, true);
    texture->Handle();
    EXPECT_EQ(texture->UploadedWidth(), 2048) << "back to full size";
}

}  // namespace
