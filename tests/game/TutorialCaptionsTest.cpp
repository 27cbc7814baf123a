// The tutorial's captions painted into the small text box's texture on the real table scene, with
// Mesa offscreen: every caption of the tour replaces the previous one on the panel, short or long.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "hud/Hud.h"
#include "hud/Scroll.h"
#include "hud/TextBox.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class TutorialCaptions : public TableScene {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = new engine::Window();
        ASSERT_TRUE(window->Open("tutorial captions test", 72, 128, false));
        engine::Screen::SetSize(72, 128);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    std::vector<std::uint8_t> Panel(TextBox& box, const std::string& name) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(box.renderTexture->ReadPixels(rgba));
        if (const char* dir = std::getenv("KORVANE_CAPTION_SHOTS")) {
            engine::Screenshot::SaveRenderTexture(*box.renderTexture, std::string(dir) + "/" + name + ".png");
        }
        return rgba;
    }

    static engine::Window* window;
};

engine::Window* TutorialCaptions::window = nullptr;

TEST_F(TutorialCaptions, EachCaptionOfTheTourReplacesThePreviousOne) {
    StartTable();
    TextBox& box = *Hud::instance->smallTextBox;
    // The tour's order around the drift and nitros stops: a caption, an empty panel, a long caption.
    const std::vector<std::uint8_t> ids = {TextBox::TUTORIAL_0 + 23, TextBox::TEXT_EMPTY,
                                           TextBox::TUTORIAL_0 + 24, TextBox::TEXT_EMPTY,
                                           TextBox::TUTORIAL_0 + 31, TextBox::TUTORIAL_0 + 32};
    std::vector<std::vector<std::uint8_t>> shown;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        box.SetText(ids[k]);
        RunFrames(2);
        shown.push_back(Panel(box, "caption" + std::to_string(k)));
        for (std::size_t i = 0; i < k; ++i) {
            if (ids[i] != ids[k]) {
                EXPECT_NE(shown[k], shown[i]) << "text " << int(ids[k]) << " shows text " << int(ids[i]);
            }
        }
    }
}

}  // namespace
