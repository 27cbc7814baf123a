#pragma once
// Short texts for the keys of the highscore screens, so a test can spell out exactly what the
// player reads. Written to a temporary CSV file and loaded as a real text asset.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "text/LocalizedText.h"
#include "text/TextAsset.h"

class TestTexts {
public:
    TestTexts() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-texts-XXXXXX").string();
        directory = mkdtemp(pattern.data());
        std::ofstream(directory / "texts.csv", std::ios::binary)
            << "KEY,EN,PL\n"
               "SUBMITTING_SINGLE_SCORE,Sending _SCORE_ of _NICK_,x\n"
               "SUBMITTING_MULTI_SCORE,Sending,x\n"
               "FETCHING_HIGHSCORES,Fetching,x\n"
               "NO_RECORDS,No records,x\n"
               "SERVER_ERROR_TRY_LATER,Server error,x\n"
               "CONNECT_FAILED,No connection,x\n"
               "CONNECTION_FAILED_TRY_LATER,Connection lost,x\n"
               "DONT_WORRY_ABOUT_SCORE,Score kept,x\n"
               "CONGRATULATIONS_SCORE_ACCEPTED,_NICK_ _SCORE_ is _POSITION_,x\n"
               "REGRETS_SCORE_REJECTED,_NICK_ _SCORE_ out,x\n"
               "ABOUT_GAME,Version __VERSION__,x\n"
               "GAME_SAVED_WARNING,Saved,x\n"
               "TUTORIAL_0,First,x\n"
               "TUTORIAL_37,Last,x\n"
               "PRIVACY_POLICY_TEXT,Privacy,x\n";
        texts = std::make_unique<LocalizedText>(TextAsset::LoadFile((directory / "texts.csv").string()));
    }
    ~TestTexts() {
        texts.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    LocalizedText& Texts() { return *texts; }

private:
    std::filesystem::path directory;
    std::unique_ptr<LocalizedText> texts;
};
