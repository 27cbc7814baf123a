// The HUD's animators on the real table scene. Menu widgets: the clips' callbacks come at their times,
// a widget that has gone does not come back for another go-out, and a round button clicked while it
// goes out still reports (HUD input waits for that report). The display's message slots: a message
// plays from the frame after it was given for its style's length, a new one in a playing slot starts
// over, eleven in one frame leave the first unseen, and the digits fade out and back. Also: the
// checked-in controllers are what tools/anim/make_widget_anims.py writes now.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Display.h"
#include "hud/DisplayText.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"
#include "hud/RoundButton.h"
#include "hud/ScoreCounter.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class WidgetAnimation : public TableScene {
protected:
    Game& AtTheMainMenu() {
        Game& game = StartTable();
        RunFrames(150);  // the warm-up: the main menu is in
        EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
        return game;
    }
    // Frames of the fixture's frame time covering seconds (rounded down).
    static int Frames(float seconds) { return static_cast<int>(seconds / FRAME_TIME); }
};

TEST_F(WidgetAnimation, ABackButtonListensOnceInAndStopsAsItGoesOut) {
    Game& game = AtTheMainMenu();
    Hud& hud = *Hud::instance;
    ASSERT_EQ(hud.escapeKeyListener, hud.backButtonQuitApp);

    BackButton& about = *hud.backButtonCloseAbout;
    about.GoIn();
    RunFrames(Frames(0.15f));
    EXPECT_TRUE(about.MeshesShown());
    EXPECT_EQ(hud.escapeKeyListener, hud.backButtonQuitApp) << "before its go-in has ended";
    RunFrames(Frames(0.1f));
    EXPECT_EQ(hud.escapeKeyListener, &about);

    about.GoOut();
    RunFrames(1);
    EXPECT_EQ(hud.escapeKeyListener, nullptr) << "cancelled as the go-out starts";
    EXPECT_TRUE(about.MeshesShown());
    RunFrames(Frames(0.25f));
    EXPECT_FALSE(about.MeshesShown());
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU) << "never pressed: its go-out reports nothing";

    about.GoOut();  // what hiding a screen does to widgets that went earlier
    RunFrames(1);
    EXPECT_FALSE(about.MeshesShown()) << "a widget that has gone stays gone";
}

TEST_F(WidgetAnimation, ARoundButtonClickedWhileItGoesOutStillReports) {
    Game& game = AtTheMainMenu();
    Hud& hud = *Hud::instance;
    MenuButton& volume = *hud.musicVolumeButton;
    volume.GoIn();
    RunFrames(Frames(0.25f));
    RoundButton& minus = *volume.minusButton;
    ASSERT_TRUE(minus.MeshesShown());
    game.musicVolume = 50;

    volume.GoOut();
    RunFrames(2);
    ASSERT_TRUE(minus.MeshesShown()) << "still going out";
    engine::RaycastHit hit;
    hit.object = &minus.GetObject();
    ASSERT_TRUE(minus.PointerReleased(hit));
    EXPECT_TRUE(hud.inputPaused);
    RunFrames(Frames(0.1f));
    EXPECT_TRUE(hud.inputPaused) << "until the click's end";
    EXPECT_EQ(game.musicVolume, 50);
    RunFrames(Frames(0.05f));
    EXPECT_FALSE(hud.inputPaused);
    EXPECT_LT(game.musicVolume, 50);
    RunFrames(Frames(0.25f));
    EXPECT_FALSE(minus.MeshesShown()) << "it goes out once the click has played";
}

TEST_F(WidgetAnimation, MessageSlotsPlayTheirStylesClipsAndStartOver) {
    AtTheMainMenu();
    Display& display = *Hud::instance->display;
    ASSERT_EQ(display.texts.size(), 10u);
    const auto drawn = [](const DisplayText* slot) {
        return slot->GetObject().RequireComponent<engine::MeshRenderer>().enabled;
    };

    display.AddText("GO", DisplayText::TYPE_SUPER_TEXT);  // a 2.4 s clip
    DisplayText* slot = display.lastText;
    EXPECT_FALSE(slot->IsPlaying()) << "its clip starts in the frame's animation update";
    EXPECT_TRUE(display.TextAnimationEnded());
    RunFrames(1);
    EXPECT_TRUE(slot->IsPlaying());
    EXPECT_TRUE(drawn(slot));
    EXPECT_FALSE(display.TextAnimationEnded());
    RunFrames(Frames(1.0f));
    EXPECT_LT(display.scoreCounter->materialColor.a, 0.02f) << "the digits fade out within a second";
    RunFrames(Frames(1.3f));
    EXPECT_TRUE(slot->IsPlaying());
    RunFrames(Frames(0.15f));
    EXPECT_FALSE(slot->IsPlaying());
    EXPECT_TRUE(display.TextAnimationEnded());
    RunFrames(1);
    EXPECT_FALSE(drawn(slot)) << "back at rest";
    RunFrames(Frames(1.0f));
    EXPECT_GT(display.scoreCounter->materialColor.a, 0.98f) << "and back within a second";

    // A new message in a slot still playing starts its own clip over.
    slot->Show("DRIFT", DisplayText::TYPE_SIMPLE_TEXT);
    RunFrames(Frames(1.5f));
    slot->Show("1000", DisplayText::TYPE_BIG_SCORE);  // 1.6 s
    EXPECT_FALSE(slot->IsPlaying());
    RunFrames(1);
    EXPECT_TRUE(slot->IsPlaying());
    RunFrames(Frames(1.5f));
    EXPECT_TRUE(slot->IsPlaying()) << "well past the end of the first clip";
    RunFrames(Frames(0.15f));
    EXPECT_FALSE(slot->IsPlaying());

    // Eleven in one frame: the ten slots, then the first again before any clip began.
    RunFrames(1);
    DisplayText* first = nullptr;
    for (int i = 0; i < 11; ++i) {
        display.AddText(std::to_string(1000 + i), DisplayText::TYPE_SMALL_SCORE);
        first = i == 0 ? display.lastText : first;
    }
    EXPECT_EQ(display.lastText, first);
    RunFrames(1);
    int playing = 0;
    for (const DisplayText* each : display.texts) {
        playing += each->IsPlaying() ? 1 : 0;
    }
    EXPECT_EQ(playing, 10);
    EXPECT_EQ(first->text, "1010") << "the first message is never seen";
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WidgetAnimGenerator, CheckedInControllersMatchTheGenerator) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const std::filesystem::path source = KORVANE_SOURCE_DIR;
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("korvane-widget-anim-" + std::to_string(getpid()));
    const std::string command = "python3 '" + (source / "tools/anim/make_widget_anims.py").string() + "' '" +
                                out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"menuButton.json", "backButton.json", "roundButton.json", "menuTitle.json",
                             "menuLogo.json", "ballIcon.json", "display.json", "displayText.json"}) {
        EXPECT_TRUE(Contents(out / file) == Contents(source / "assets/anim/hud" / file))
            << file << " is out of date: run tools/anim/make_widget_anims.py";
    }
    std::filesystem::remove_all(out);
}

}  // namespace
