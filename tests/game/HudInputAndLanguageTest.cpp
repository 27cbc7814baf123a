// On the real table scene: touches go to a HUD widget by ray cast before the table sees them, the
// HUD camera keeps every widget in view on any screen shape, and the configured language holds from
// the first frame on.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"
#include "persistence/SafeFile.h"
#include "tests/game/TableSceneFixture.h"
#include "text/LocalizedText.h"

namespace {

class HudInput : public TableScene {
protected:
    // Screen pixel of a widget's centre.
    static engine::Vector3 ScreenOf(const engine::Component& widget) {
        return Hud::instance->hudCamera->WorldToScreenPoint(widget.GetTransform().Position());
    }
};

TEST_F(HudInput, ATouchOnAWidgetIsTakenAndATouchBesideItIsLeftToTheTable) {
    StartTable();
    RunFrames(150);  // warm-up: the main menu is in
    Hud& hud = *Hud::instance;
    const engine::Vector3 play = ScreenOf(*hud.playButton);

    engine::Input::PointerDown(1, play.x, play.y);
    RunFrames(1);
    EXPECT_EQ(hud.selectedHudComponent, hud.playButton);
    EXPECT_TRUE(hud.GetInput());  // held: the flippers see nothing until the finger is lifted
    engine::Input::PointerMove(1, play.x + 400.0f, play.y);  // slides off and is lifted elsewhere
    RunFrames(1);
    engine::Input::PointerUp(1);
    RunFrames(1);
    EXPECT_EQ(hud.selectedHudComponent, nullptr);
    EXPECT_EQ(hud.fingerId, -1);

    // Beside every widget (the lower table, left of the buttons).
    engine::Input::PointerDown(2, 20.0f, 200.0f);
    RunFrames(1);
    EXPECT_EQ(hud.selectedHudComponent, nullptr);
    EXPECT_FALSE(hud.GetInput());
    engine::Input::PointerUp(2);
    RunFrames(1);

    // Two fingers down in one frame, the first beside, the second on the button: nothing is pressed.
    engine::Input::PointerDown(3, 20.0f, 200.0f);
    engine::Input::PointerDown(4, play.x, play.y);
    RunFrames(1);
    EXPECT_EQ(hud.selectedHudComponent, nullptr);
    engine::Input::PointerUp(3);
    engine::Input::PointerUp(4);
    RunFrames(1);
}

// Every widget in the visible list lies inside the HUD camera's view.
void ExpectAllInView(const std::string& where) {
    for (HudComponent* widget : Hud::instance->visibleComponents) {
        const engine::Bounds bounds =
            widget->GetObject().RequireComponent<engine::MeshRenderer>().WorldBounds();
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                const engine::Vector3 corner = Hud::instance->hudCamera->WorldToViewportPoint(
                    bounds.center + engine::Vector3(sx * bounds.extents.x, sy * bounds.extents.y, 0.0f));
                EXPECT_TRUE(corner.x >= 0.0f && corner.x <= 1.0f && corner.y >= 0.0f && corner.y <= 1.0f)
                    << widget->GetObject().Path() << " at " << where;
            }
        }
    }
}

TEST_F(HudInput, EveryShownWidgetStaysInsideTheScreenOnAnyShape) {
    struct Screen {
        int width, height;
    };
    for (const Screen screen :
         {Screen{720, 1280}, Screen{1080, 2340}, Screen{1280, 720}, Screen{2048, 1536}}) {
        StartTable(screen.width, screen.height);
        RunFrames(150);
        const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        EXPECT_GE(Hud::instance->ShownWidgets().size(), 8u) << where;
        ExpectAllInView(where);
        loop.reset();
    }
    // A desktop window resized from portrait to a wide landscape: the layout follows.
    StartTable(720, 1280);
    RunFrames(150);
    engine::Screen::SetSize(1600, 600);
    RunFrames(2);
    EXPECT_EQ(Game::instance->nativeScreenWidth, 1600.0f);
    ExpectAllInView("1600x600 after a resize");
}

TEST_F(HudInput, TextsFollowTheConfiguredLanguageFromTheFirstFrame) {
    // A first run on a Polish system writes Polish into config.dat; the next start reads it back.
    engine::Platform::OverrideSystemLanguage("pl");
    StartTable();
    loop.reset();
    engine::Platform::OverrideSystemLanguage("en");
    Game& game = StartTable();
    EXPECT_EQ(Game::LANG, Game::PL);
    EXPECT_EQ(game.sGetReady, "PRZYGOTUJ SIĘ");
    EXPECT_EQ(Hud::instance->localizedText->Get("PLAY"),
              Hud::instance->playButton->GetObject().RequireComponent<LocalizedText>().Get("PLAY"));
    EXPECT_EQ(Hud::instance->localizedText->Get("SETTINGS"), "Ustawienia");

    // A change of language in the settings: every text and the controller's announcements follow.
    Game::LANG = Game::EN;
    LocalizedText::LanguageChanged();
    EXPECT_EQ(game.sGetReady, "GET READY");
    EXPECT_EQ(Hud::instance->localizedText->Get("SETTINGS"), "Settings");
}

}  // namespace
