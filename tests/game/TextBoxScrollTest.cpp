// The scrolling text boxes on the real table scene: wrapping at the panel's width, the scroll
// bounds, the automatic scroll's pause, speed and return, and dragging.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "hud/Hud.h"
#include "hud/Scroll.h"
#include "hud/TextBox.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class TextBoxScroll : public TableScene {
protected:
    engine::RaycastHit HitAt(TextBox& box, float localY) {
        engine::RaycastHit hit;
        hit.object = &box.GetObject();
        hit.point = box.GetTransform().TransformPoint(engine::Vector3(0.0f, localY, 0.0f));
        return hit;
    }
};

TEST_F(TextBoxScroll, AShortTextStaysCentredAndALongOneWrapsAndScrollsWithinItsBounds) {
    StartTable();
    TextBox& box = *Hud::instance->bigTextBox;
    Scroll& scroll = *box.scroll;

    box.GoIn(TextBox::TEXT_NO_RECORDS);
    EXPECT_FLOAT_EQ(scroll.cameraMaxScrollY, scroll.cameraMinScrollY);
    EXPECT_FALSE(scroll.IsMore());
    box.PointerPressed(HitAt(box, 0.0f));
    box.PointerDragged(HitAt(box, 0.2f));
    EXPECT_FLOAT_EQ(scroll.CameraY(), scroll.cameraMaxScrollY);
    box.PointerReleased(HitAt(box, 0.2f));

    // The privacy policy: many more lines than line breaks, all within the panel's width.
    box.SetText(TextBox::TEXT_PRIVACY_POLICY);
    const std::string& text = box.Text();
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_GT(scroll.generator.Lines().size(), breaks + 3);
    const engine::TextRect bounds = scroll.generator.Bounds();
    EXPECT_LE(bounds.width, scroll.generator.RectExtents().width + 1.0f);
    ASSERT_GT(scroll.cameraMaxScrollY, scroll.cameraMinScrollY);
    EXPECT_FLOAT_EQ(scroll.CameraY(), scroll.cameraMaxScrollY);
    EXPECT_TRUE(scroll.IsMore());

    // Waits 3 s at the top, then scrolls at one unit per second.
    RunFrames(170);
    EXPECT_FLOAT_EQ(scroll.CameraY(), scroll.cameraMaxScrollY);
    RunFrames(70);
    EXPECT_NEAR(scroll.CameraY(), scroll.cameraMaxScrollY - (240.0f / 60.0f - 3.0f), 0.05f);

    // A finger dragged up by 0.1 units moves the view 1 unit down; never past the bottom.
    box.PointerPressed(HitAt(box, 0.0f));
    const float before = scroll.CameraY();
    box.PointerDragged(HitAt(box, 0.1f));
    EXPECT_NEAR(scroll.CameraY(), std::max(before - 1.0f, scroll.cameraMinScrollY), 1e-3f);
    box.PointerDragged(HitAt(box, 100.0f));
    EXPECT_FLOAT_EQ(scroll.CameraY(), scroll.cameraMinScrollY);
    EXPECT_FALSE(scroll.IsMore());
    box.PointerReleased(HitAt(box, 100.0f));

    // At the bottom it stays until 10 s since the release, then jumps back to the top.
    RunFrames(590);
    EXPECT_FLOAT_EQ(scroll.CameraY(), scroll.cameraMinScrollY);
    RunFrames(15);
    EXPECT_FLOAT_EQ(scroll.CameraY(), scroll.cameraMaxScrollY);
}

TEST_F(TextBoxScroll, IdsWithoutATextShowAnEmptyPanel) {
    StartTable();
    TextBox& box = *Hud::instance->smallTextBox;
    for (std::uint8_t id : {std::uint8_t{108}, std::uint8_t{50}, std::uint8_t{200}}) {
        box.SetText(id);
        EXPECT_EQ(box.Text(), "") << int(id);
        EXPECT_EQ(box.scroll->generator.QuadCount(), 0) << int(id);
    }
}

}  // namespace
