/*
 * Checks the texts that TextBox builds for its ids from localized strings and a list of data. The
 * first test compares whole texts with the short strings of TestTexts, the second looks at the
 * state of a box, and the third composes from text/texts.csv in two languages. Where a LogCapture
 * is present, a logged error fails the test as well.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestTexts.h"
#include "game/Game.h"
#include "hud/TextBox.h"
#include "text/TextAsset.h"

using Data = std::vector<std::string>;

TEST(TextBox, ComposesTheHighscoreScreenTexts) {
    LogCapture log;
    TestTexts texts;
    struct Case {
        std::uint8_t id;
        Data data;
        std::string text;
    };
    // The layout of the data depends on the id: name and score for submissions, position, name and
    // score for the highscore list, name, score and position for results. In a multi result,
    // position 0 selects the rejection text, so "Bob", "20", "0" gives "Bob 20 out". Scores arrive
    // as finished strings, so the space in "1 500" passes through.
    const Case cases[] = {
        {TextBox::TEXT_EMPTY, {}, ""},
        {TextBox::TEXT_SUBMITTING_SINGLE_SCORE, {"Ala", "1 500"}, "Sending 1 500 of Ala"},
        {TextBox::TEXT_SUBMITTING_MULTI_SCORE,
         {"Ala", "1 500", "Bob", "20"},
         "Sending\n\nAla\n1 500\n\nBob\n20"},
        {TextBox::TEXT_FETCHING_HIGHSCORES, {}, "Fetching"},
        {TextBox::TEXT_HIGHSCORES, {"1", "Ala", "1 500", "2", "Bob", "20"}, "1. Ala\n1 500\n2. Bob\n20"},
        {TextBox::TEXT_NO_RECORDS, {}, "No records"},
        {TextBox::TEXT_SERVER_ERROR_TRY_LATER, {}, "Server error"},
        {TextBox::TEXT_CONNECT_FAILED, {}, "No connection"},
        {TextBox::TEXT_SUBMIT_CONNECT_FAILED, {}, "No connection\n\nScore kept"},
        {TextBox::TEXT_CONNECTION_FAILED_TRY_LATER, {}, "Connection lost"},
        {TextBox::TEXT_SUBMIT_CONNECTION_FAILED_TRY_LATER, {}, "Connection lost\n\nScore kept"},
        {TextBox::TEXT_CONGRATULATIONS_SCORE_ACCEPTED, {"Ala", "1 500", "3"}, "Ala 1 500 is 3"},
        {TextBox::TEXT_REGRETS_SCORE_REJECTED, {"Ala", "1 500"}, "Ala 1 500 out"},
        {TextBox::TEXT_MULTI_RESULT, {"Ala", "1500", "3", "Bob", "20", "0"}, "Ala 1500 is 3\n\nBob 20 out"},
        {TextBox::TEXT_SERVER_SUBMIT_ERROR, {}, "Server error\n\nScore kept"},
        // a nickname that looks like a placeholder is shown as typed
        {TextBox::TEXT_REGRETS_SCORE_REJECTED, {"_SCORE_", "7"}, "_SCORE_ 7 out"},
        {TextBox::TEXT_ABOUT, {}, std::string("Version ") + KORVANE_VERSION},
        {TextBox::TEXT_GAME_SAVED_WARNING, {}, "Saved"},
        {TextBox::TUTORIAL_0, {}, "First"},
        {TextBox::TUTORIAL_37, {}, "Last"},
        {TextBox::TUTORIAL_30, {}, ""},
        {TextBox::TEXT_PRIVACY_POLICY, {}, "Privacy"},
        {3, {}, ""},
        {77, {}, ""},
        {130, {}, ""},
        {255, {}, ""},
    };
    for (const Case& c : cases) {
        // The cast prints the id as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(TextBox::Compose(c.id, c.data, texts.Texts()), c.text) << int(c.id);
    }
    // Ids expected to give an empty text, such as 77 and 255, must do so without logging an error.
    EXPECT_TRUE(log.Errors().empty());
}

TEST(TextBox, SetTextKeepsTheIdAndRestartsTheScrollTimer) {
    TestTexts texts;
    TextBox box(&texts.Texts());
    // Starts away from 0, so that the 0 checked below can only come from SetText.
    box.autoScrollTimer = 5;
    box.SetText(TextBox::TEXT_NO_RECORDS);
    EXPECT_EQ(box.GetText(), TextBox::TEXT_NO_RECORDS);
    EXPECT_EQ(box.Text(), "No records");
    EXPECT_EQ(box.autoScrollTimer, 0);
}

TEST(TextBox, ShippedTextsHaveEveryHighscoreKeyInBothLanguages) {
    LogCapture log;
    auto asset = TextAsset::Load("text/texts.csv");
    ASSERT_TRUE(asset);
    // LANG is global and is put back after the loop. The checks inside the loop are EXPECTs
    // because a failing ASSERT would return early and leave the other language set for later
    // tests.
    std::uint8_t language = Game::LANG;
    for (std::uint8_t lang : {Game::EN, Game::PL}) {
        Game::LANG = lang;
        LocalizedText::LanguageChanged();
        LocalizedText texts(asset);
        // Walks the ids by number, so an id added between these two is covered as well.
        for (int id = TextBox::TEXT_SUBMITTING_SINGLE_SCORE; id <= TextBox::TEXT_SERVER_SUBMIT_ERROR; ++id) {
            std::string text = TextBox::Compose(static_cast<std::uint8_t>(id), {"n", "1", "2"}, texts);
            EXPECT_EQ(text.find("???"), std::string::npos) << id << " language " << int(lang);
        }
    }
    Game::LANG = language;
    LocalizedText::LanguageChanged();
    EXPECT_TRUE(log.Errors().empty());
}
