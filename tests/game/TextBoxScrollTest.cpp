// The scrolling text boxes on the real table scene: wrapping at the panel's width, the scroll
// bounds, the automatic scroll's pause, speed and return, dragging, and the text's margin inside the
// panel on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/MeshFilter.h"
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
    // The automatic scroll goes no faster than a reader: at most a line a second.
    const float linePitch = scroll.meshFilter->Mesh()->ComputeBounds().extents.y * 2.0f /
                            static_cast<float>(scroll.generator.Lines().size());
    EXPECT_LE(box.autoScrollSpeed / linePitch, 1.0f);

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

// Where every glyph of the panel's text shows on the screen, against the panel's own rectangle there.
struct ScreenBox {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;  // pixels
    void Add(const engine::Vector3& p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
};

// The panel's rectangle on the screen, shrunk by inset (panel units) on every side.
ScreenBox PanelOnScreen(const TextBox& box, const engine::Camera& hudCamera, float inset) {
    const engine::Bounds panel =
        box.GetObject().RequireComponent<engine::MeshFilter>().Mesh()->ComputeBounds();
    ScreenBox out;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const engine::Vector3 local(panel.center.x + sx * (panel.extents.x - inset),
                                        panel.center.y + sy * (panel.extents.y - inset), 0.0f);
            out.Add(hudCamera.WorldToScreenPoint(box.GetTransform().TransformPoint(local)));
        }
    }
    return out;
}

// The glyphs the panel's camera films, carried from its view onto the panel and then to the screen;
// glyphs outside the view are left out.
ScreenBox GlyphsOnScreen(const TextBox& box, const engine::Camera& hudCamera) {
    const Scroll& scroll = *box.scroll;
    const engine::Bounds panel =
        box.GetObject().RequireComponent<engine::MeshFilter>().Mesh()->ComputeBounds();
    const engine::Transform& text = scroll.meshFilter->GetTransform();
    ScreenBox out;
    for (const engine::Vector3& p : scroll.meshFilter->Mesh()->positions) {
        const engine::Vector3 view = scroll.eye->WorldToViewportPoint(text.TransformPoint(p));
        if (view.y < 0.0f || view.y > 1.0f) {
            continue;
        }
        const engine::Vector3 local(panel.center.x + (view.x * 2.0f - 1.0f) * panel.extents.x,
                                    panel.center.y + (view.y * 2.0f - 1.0f) * panel.extents.y, 0.0f);
        out.Add(hudCamera.WorldToScreenPoint(box.GetTransform().TransformPoint(local)));
    }
    return out;
}

TEST_F(TextBoxScroll, WrappedLinesKeepAMarginInsideThePanelOnEveryScreenShape) {
    constexpr float MIN_MARGIN = 0.06f;  // panel units between any glyph and the panel's edge
    constexpr float TOLERANCE = 0.5f;    // pixels
    StartTable();
    struct Case {
        TextBox* box;
        std::uint8_t id;
    };
    const std::array<Case, 4> cases = {{{Hud::instance->bigTextBox, TextBox::TEXT_ABOUT},
                                        {Hud::instance->bigTextBox, TextBox::TEXT_PRIVACY_POLICY},
                                        {Hud::instance->smallTextBox, TextBox::TUTORIAL_0 + 24},
                                        {Hud::instance->smallTextBox, TextBox::TUTORIAL_0 + 1}}};
    for (const auto& [width, height] :
         {std::array{720, 1280}, std::array{1080, 2340}, std::array{1280, 720}}) {
        engine::Screen::SetSize(width, height);
        RunFrames(1);
        const engine::Camera& hudCamera = *Hud::instance->hudCamera;
        for (const Case& c : cases) {
            TextBox& box = *c.box;
            Scroll& scroll = *box.scroll;
            box.GoIn(c.id);
            const std::string where =
                std::to_string(width) + "x" + std::to_string(height) + " text " + std::to_string(int(c.id));
            const ScreenBox panel = PanelOnScreen(box, hudCamera, 0.0f);
            EXPECT_GE(panel.left, 0.0f) << where;
            EXPECT_LE(panel.right, static_cast<float>(width)) << where;
            EXPECT_GE(panel.bottom, 0.0f) << where;
            EXPECT_LE(panel.top, static_cast<float>(height)) << where;
            const ScreenBox inner = PanelOnScreen(box, hudCamera, MIN_MARGIN);
            // At the top of the text and, scrolled to its end, at the bottom.
            for (const bool end : {false, true}) {
                if (end) {
                    scroll.ScrollY(scroll.cameraMinScrollY - scroll.CameraY());
                }
                const ScreenBox glyphs = GlyphsOnScreen(box, hudCamera);
                ASSERT_LT(glyphs.left, glyphs.right) << where;
                EXPECT_GE(glyphs.left, inner.left - TOLERANCE) << where;
                EXPECT_LE(glyphs.right, inner.right + TOLERANCE) << where;
                if (scroll.cameraMaxScrollY == scroll.cameraMinScrollY || !end) {
                    EXPECT_LE(glyphs.top, inner.top + TOLERANCE) << where;
                }
                if (scroll.cameraMaxScrollY == scroll.cameraMinScrollY || end) {
                    EXPECT_GE(glyphs.bottom, inner.bottom - TOLERANCE) << where;
                }
            }
            box.GoOut();
        }
    }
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
