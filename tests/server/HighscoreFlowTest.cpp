// The world highscore flow of the game on the real table scene against a real korvane-server on
// 127.0.0.1: the nickname dialog after a game, the submission, the rank shown, the table fetched; a
// server that is down; queues the server would refuse whole (a nickname its rules reject, more scores
// than one request may carry).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "hud/MenuButton.h"
#include "hud/MenuTitle.h"
#include "hud/TextBox.h"
#include "net/Highscores.h"
#include "net/ServerAddress.h"
#include "tests/game/TableSceneFixture.h"
#include "tests/net/LogCapture.h"
#include "tests/server/ServerProcess.h"
#include "text/LocalizedText.h"

namespace {

class HighscoreFlow : public TableScene {
protected:
    void TearDown() override {
        ServerAddress::SetHost("");
        TableScene::TearDown();
    }

    // The table after the warm-up, pointed at the server on port.
    Game& Table(std::uint16_t port) {
        ServerAddress::SetHost("127.0.0.1:" + std::to_string(port));
        Game& game = StartTable();
        RunFrames(150);
        return game;
    }

    // What the game over leaves: the nickname dialog open over a finished game's score.
    void GameOver(Game& game, std::int64_t score) {
        game.score = score;
        game.state = Game::STATE_GAME_OVER;
        RunFrames(1);
        ASSERT_EQ(game.state, Game::STATE_GET_NICK);
    }

    // Runs frames, 10 ms of real time apart, until done() holds; false after 10 s.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    static TextBox& Big() { return *Hud::instance->bigTextBox; }
    static InputBox& Dialog() { return *Hud::instance->inputBox; }

    LogCapture log;
};

TEST_F(HighscoreFlow, ANicknameSubmitsTheScoreShowsItsRankAndTheTableComesBack) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    Game& game = Table(server.Port());
    GameOver(game, 123456);
    EXPECT_TRUE(Dialog().IsShown());

    Dialog().SetText("  Ala  ");
    Dialog().Confirmed();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(game.userNick, "Ala");
    EXPECT_EQ(game.state, Game::STATE_SUBMIT_SCORE);
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_SUBMITTING_SINGLE_SCORE);
    RunFrames(30);
    EXPECT_TRUE(Hud::instance->title->MeshesShown());
    EXPECT_EQ(Hud::instance->title->title, MenuTitle::WORLD_HIGHSCORES);
    EXPECT_TRUE(Big().MeshesShown());
    EXPECT_TRUE(Hud::instance->backButtonCloseHighscores->MeshesShown());
    ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_CONGRATULATIONS_SCORE_ACCEPTED);
    EXPECT_NE(Big().Text().find("Ala"), std::string::npos);
    EXPECT_FALSE(game.highscores->IsScoreToSubmit());
    EXPECT_EQ(log.Count("SERVER_HIGHSCORES"), 1);
    EXPECT_EQ(log.Count("Ala 123456"), 1);  // each entry of the answer
    RunFrames(20);
    EXPECT_TRUE(Hud::instance->highscoresButtonOk->MeshesShown());

    // OK shows the table held; refresh fetches it anew.
    game.ShowHighscore();
    EXPECT_EQ(game.state, Game::STATE_HIGHSCORES);
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_HIGHSCORES);
    game.RefreshHighscore();
    EXPECT_EQ(game.state, Game::STATE_FETCH_HIGHSCORES);
    ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_HIGHSCORES);
    ASSERT_EQ(game.highscores->WorldRecords().size(), 1u);
    EXPECT_EQ(game.highscores->WorldRecords()[0].nick, "Ala");
}

TEST_F(HighscoreFlow, TheDialogRefusesWhatTheServerWouldRefuse) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    Game& game = Table(server.Port());
    GameOver(game, 10);
    LocalizedText& texts = *Hud::instance->localizedText;
    struct Case {
        const char* name;
        std::string typed;
        const char* error;  // key of the error line
    };
    const Case cases[] = {
        {"the placeholder", " _NICK_ ", "INVALID_TEXT"},
        {"empty", "", "INVALID_TEXT"},
        {"spaces only", "   ", "INVALID_TEXT"},
        {"a line break inside", "A\nB", "INVALID_TEXT"},
        {"33 characters", std::string(33, 'x'), "TEXT_TOO_LONG"},
    };
    for (const Case& c : cases) {
        Dialog().SetText(c.typed);
        Dialog().Confirmed();
        EXPECT_EQ(game.state, Game::STATE_GET_NICK) << c.name;
        EXPECT_EQ(Dialog().GetText(), "") << c.name;
        EXPECT_EQ(Dialog().error, texts.Get(c.error)) << c.name;
        EXPECT_FALSE(game.highscores->IsScoreToSubmit()) << c.name;
    }
    // 32 characters written as base letters with combining marks are accepted.
    std::string accented;
    for (int i = 0; i < 32; ++i) {
        accented += "e\xCC\x81";
    }
    Dialog().SetText(accented);
    Dialog().Confirmed();
    EXPECT_EQ(game.state, Game::STATE_SUBMIT_SCORE);
    ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_CONGRATULATIONS_SCORE_ACCEPTED);
}

TEST_F(HighscoreFlow, CancellingKeepsNoScoreAndReturnsToTheMainMenu) {
    Game& game = Table(1);
    GameOver(game, 10);
    Dialog().Cancelled();
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
    EXPECT_FALSE(game.highscores->IsScoreToSubmit());
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_FALSE(Hud::instance->inputPaused);
}

TEST_F(HighscoreFlow, TheServerDownKeepsTheQueueForTheNextVisit) {
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    const std::uint16_t port = server.Port();
    server.Stop(SIGKILL);
    Game& game = Table(port);
    game.highscores->AddLocalScore("Ala", 500);
    game.highscores->AddLocalScore("Bob", 900);
    game.ShowHighscore();
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_SUBMITTING_MULTI_SCORE);
    ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_SUBMIT_CONNECT_FAILED);
    EXPECT_EQ(game.highscores->LocalRecords().size(), 2u);
    Highscores file(game.highscores->Path());
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.LocalRecords().size(), 2u);
}

TEST_F(HighscoreFlow, PoisonedAndOverlongQueuesReachTheServer) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--table-size", "1000"}));
    {
        // A queue from an earlier version: an empty nickname, which the server refuses, among good ones,
        // and more scores than one request carries.
        Highscores queue((dataDirectory / "highscores.dat").string());
        queue.AddLocalScore("", 7);
        for (int i = 0; i < 300; ++i) {
            queue.AddLocalScore(std::to_string(i) + "p", 1000 + i);
        }
    }
    Game& game = Table(server.Port());
    EXPECT_EQ(game.highscores->LocalRecords().size(), 300u);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors().front().rfind("Load highscores dropped  7: ", 0), 0u) << log.Errors().front();
    game.ShowHighscore();
    ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
    EXPECT_EQ(Big().GetText(), TextBox::TEXT_MULTI_RESULT);
    EXPECT_FALSE(game.highscores->IsScoreToSubmit());
    EXPECT_EQ(game.highscores->WorldRecords().size(), 300u);
    EXPECT_EQ(log.Count("SERVER_HIGHSCORES"), 2);  // two requests: 256 and 44 scores
}

}  // namespace
