// The menu widgets' animators on the real table scene: the clips' callbacks come at their times, a
// widget that has gone does not come back for another go-out, and a round button clicked while it
// goes out still reports (HUD input waits for that report). Also: the checked-in controllers are what
// tools/anim/make_widget_anims.py writes now.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"
#include "hud/RoundButton.h"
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
                             "menuLogo.json", "ballIcon.json"}) {
        EXPECT_TRUE(Contents(out / file) == Contents(source / "assets/anim/hud" / file))
            << file << " is out of date: run tools/anim/make_widget_anims.py";
    }
    std::filesystem::remove_all(out);
}

}  // namespace
