// The shipped text asset: every key the game asks for has a real English and a real Polish text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/QualitySettings.h"
#include "game/Game.h"
#include "text/CsvTextParser.h"
#include "text/LocalizedText.h"
#include "text/TextAsset.h"

namespace {

const char* const GAME_TEXTS = "text/texts.csv";

// Keys that the controller, the menus, the text boxes and the nickname dialog look up by name.
std::set<std::string> RequiredKeys() {
    // The scan in KeysInSources finds just literals, so a key that reaches Get through a variable
    // has to be listed here to be checked.
    std::set<std::string> keys = {
        // announcements
        "CHANGE_GEAR",
        "FIRST_GEAR",
        "SECOND_GEAR",
        "THIRD_GEAR",
        "FOURTH_GEAR",
        "FIFTH_GEAR",
        "DRIFT_ENABLED",
        "EXTRA_BALL_ENABLED",
        "EXTRA_BALL",
        "SCORE_MULTIPLIER_ENABLED",
        "SCORE_X2",
        "SCORE_X3",
        "SCORE_X4",
        "SCORE_X5",
        "SCORE_X6",
        "SCORE_X7",
        "BALL_SAVED",
        "EXTRA_BALL_USED_CONTINUE",
        "FALSE_START",
        "DISTANCE_TRAVELED",
        "BONUS",
        "BUMPS",
        "RAMPS",
        "GO",
        "CRASHED",
        "GET_READY",
        "ACCELERATE_FIRST",
        "PUT_GEAR",
        "GAME_OVER",
        // menu button captions
        "PLAY",
        "SETTINGS",
        "RESUME",
        "TUTORIAL",
        "HIGHSCORES",
        "ABOUT",
        "EXIT",
        "YES",
        "NO",
        "LANGUAGE",
        "GRAPHICS",
        "SOUND",
        "LANG_EN",
        "LANG_PL",
        "MUSIC",
        "SFX",
        "QUALITY",
        "RESOLUTION",
        "FRAME_RATE",
        "RETRY",
        "REFRESH",
        "OK",
        "PRIVACY_POLICY_2",
        "SELECTED",
        // menu titles
        "MAIN_MENU",
        "QUIT_MENU",
        "PAUSE_MENU",
        "ABOUT_MENU",
        "WARNING",
        "WORLD_HIGHSCORES",
        "PRIVACY_POLICY",
        // text boxes
        "ABOUT_GAME",
        "GAME_SAVED_WARNING",
        "SUBMITTING_SINGLE_SCORE",
        "SUBMITTING_MULTI_SCORE",
        "FETCHING_HIGHSCORES",
        "NO_RECORDS",
        "SERVER_ERROR_TRY_LATER",
        "CONNECT_FAILED",
        "CONNECTION_FAILED_TRY_LATER",
        "DONT_WORRY_ABOUT_SCORE",
        "CONGRATULATIONS_SCORE_ACCEPTED",
        "REGRETS_SCORE_REJECTED",
        "PRIVACY_POLICY_TEXT",
        // nickname dialog
        "SUBMIT_SCORE",
        "ENTER_NICK",
        "CANCEL",
        "INVALID_TEXT",
        "TEXT_TOO_LONG",
        // graphics quality levels
        "QUALITY_VERY_LOW",
        "QUALITY_LOW",
        "QUALITY_MEDIUM",
        "QUALITY_HIGH",
        "QUALITY_VERY_HIGH",
        "QUALITY_ULTRA",
    };
    // Both ends count: TUTORIAL_0 to TUTORIAL_37, 38 keys.
    for (int i = 0; i <= 37; ++i) {
        keys.insert("TUTORIAL_" + std::to_string(i));
    }
    // Taken from the engine at run time, so a level that is added or renamed needs a text too;
    // names already listed above are dropped by the set.
    for (int i = 0; i < engine::QualitySettings::Count(); ++i) {
        keys.insert(
            engine::QualitySettings::Name(i));  // the settings screen shows a level by its name's text
    }
    return keys;
}

// Keys passed as literals to Get(...) anywhere in the game's sources.
std::set<std::string> KeysInSources() {
    std::set<std::string> keys;
    // Matches a whole literal argument: Get("PLAY") yields PLAY, while Get("TUTORIAL_" + n) does
    // not match, since a closing parenthesis must follow the quote. The scan is plain text, so
    // calls in comments and calls to a Get of some other class count as well.
    const std::regex call(R"(Get\(\s*"([A-Z][A-Z0-9_]*)\"\s*\))");
    for (const char* folder : {"game", "table", "camera", "hud", "text", "persistence", "net", "boot"}) {
        std::filesystem::path root = std::filesystem::path(KORVANE_SOURCE_DIR) / folder;
        // A missing folder is skipped without a failure, so a renamed one must be updated in the
        // list above or its keys go unchecked.
        if (!std::filesystem::exists(root)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") {
                continue;
            }
            // A new stream for each file: inserting an empty file sets failbit, which would make a
            // shared stream ignore the files after it.
            std::stringstream source;
            source << std::ifstream(entry.path()).rdbuf();
            std::string text = source.str();
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                keys.insert((*it)[1]);
            }
        }
    }
    return keys;
}

// Parses the shipped file directly, past LocalizedText, so the result depends on neither
// Game::LANG nor the table cache. EXPECT is used since ASSERT cannot leave a function that returns
// a value; after a failure the caller gets an empty or partial table.
TextTable Table(std::uint8_t language) {
    auto asset = TextAsset::Load(GAME_TEXTS);
    EXPECT_TRUE(asset);
    TextTable table;
    std::string duplicate;
    if (asset) {
        EXPECT_EQ(CsvTextParser::Parse(asset->Text(), language, table, duplicate), CsvTextParser::Result::OK)
            << "duplicate key " << duplicate;
    }
    return table;
}

}  // namespace

TEST(TextAssets, EveryKeyTheGameUsesHasAnEnglishAndAPolishText) {
    std::set<std::string> keys = RequiredKeys();
    keys.merge(KeysInSources());
    const TextTable english = Table(Game::EN);
    const TextTable polish = Table(Game::PL);
    for (const std::string& key : keys) {
        EXPECT_TRUE(english.contains(key) && !english.at(key).empty()) << "no English text for " << key;
        EXPECT_TRUE(polish.contains(key) && !polish.at(key).empty()) << "no Polish text for " << key;
    }
    // Both tables take their keys from column 0 of the same records, so unequal sizes mean that
    // one parse ended without its column.
    EXPECT_EQ(english.size(), polish.size());
}

TEST(TextAssets, PolishTextsAreTranslationsNotCopies) {
    // Keys whose text may be equal in both languages. A new key with one text for both has to be
    // added here, or the comparison below fails.
    const std::set<std::string> sameInBoth = {"OK", "LANG_EN", "LANG_PL", "QUALITY_ULTRA"};
    const TextTable english = Table(Game::EN);
    const TextTable polish = Table(Game::PL);
    for (const auto& [key, text] : english) {
        if (!sameInBoth.contains(key)) {
            EXPECT_NE(polish.at(key), text) << key;
        }
    }
}

TEST(TextAssets, PlaceholdersAreInEveryLanguage) {
    // Each name is looked for as a plain substring, so a translation may move it within the
    // sentence but must keep its exact spelling.
    const std::pair<const char*, std::vector<std::string>> placeholders[] = {
        {"ABOUT_GAME", {"__VERSION__"}},
        {"SUBMITTING_SINGLE_SCORE", {"_NICK_", "_SCORE_"}},
        {"CONGRATULATIONS_SCORE_ACCEPTED", {"_NICK_", "_SCORE_", "_POSITION_"}},
        {"REGRETS_SCORE_REJECTED", {"_NICK_", "_SCORE_"}},
    };
    for (std::uint8_t language : {Game::EN, Game::PL}) {
        const TextTable table = Table(language);
        for (const auto& [key, names] : placeholders) {
            for (const std::string& name : names) {
                EXPECT_NE(table.at(key).find(name), std::string::npos) << key << " lacks " << name;
            }
        }
    }
}

TEST(TextAssets, ComponentsReadTheShippedTextsInTheConfiguredLanguage) {
    Game::LANG = Game::PL;
    // Must follow the change of LANG: it empties the cache, so the component below parses the
    // Polish column.
    LocalizedText::LanguageChanged();
    {
        // The scene ends with this block, so its component is unregistered before English is
        // restored.
        engine::Scene scene("menu");
        LocalizedText& title =
            scene.CreateObject("menuTitle").AddComponent<LocalizedText>(TextAsset::Load(GAME_TEXTS));
        scene.Start();
        EXPECT_EQ(title.Get("SETTINGS"), "Ustawienia");
        // The ś also checks the way from UTF-8 to UTF-16 and back.
        EXPECT_EQ(title.Get("PRIVACY_POLICY"), "Polityka prywatności");
    }
    Game::LANG = Game::EN;
    LocalizedText::LanguageChanged();
}
