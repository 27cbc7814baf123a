// The platform services: the device id on real files in temporary data directories, the language order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

// Each test works under a directory named after the process id, so parallel runs do not share
// files. SetUp removes what an earlier run with the same id may have left.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("korvane-platform-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override {
        // The data directory is pointed elsewhere before root is deleted, so later code is not
        // left with a path that is gone.
        DataDirectory::Set(std::filesystem::temp_directory_path().string());
        std::filesystem::remove_all(root);
        Platform::OverrideSystemLanguage("");
        unsetenv("KORVANE_LANGUAGE");
    }
    std::filesystem::path root;
};

TEST_F(PlatformTest, DeviceIdIsMadeOnceKeptAcrossRestartsAndRandomPerInstall) {
    DataDirectory::Set((root / "a").string());
    std::string first = Platform::DeviceUniqueIdentifier();
    // regex_match has to cover the whole string: exactly 32 lower-case hex digits, with no newline
    // or other text around them.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), first);
    std::ifstream stored(root / "a" / "device-id.txt");
    std::string line;
    std::getline(stored, line);
    EXPECT_EQ(line, first) << "kept in the data directory";

    // Changing the directory must also drop an id held in memory, or this install would answer
    // with the first one's.
    DataDirectory::Set((root / "b").string());
    std::string other = Platform::DeviceUniqueIdentifier();
    EXPECT_NE(other, first) << "another install gets its own id";

    DataDirectory::Set((root / "a").string());  // a restart reads the file again
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), first);

    DataDirectory::Set((root / "c").string());
    // An ofstream does not create directories, so this relies on Set having made "c". The
    // temporary stream closes at the end of the statement, which puts the text on disk before the
    // id is asked for.
    std::ofstream(root / "c" / "device-id.txt") << "not an id\n";
    std::string remade = Platform::DeviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(remade, std::regex("[0-9a-f]{32}"))) << "a damaged file is replaced";
}

// Each source is set while the lower ones may still hold a value, which shows the order of
// precedence. Results are bare lower-case codes: "pl_PL.UTF-8" becomes "pl" and "EN" becomes "en".
TEST_F(PlatformTest, SystemLanguageOverrideThenEnvironmentThenSystem) {
    setenv("KORVANE_LANGUAGE", "pl_PL.UTF-8", 1);
    EXPECT_EQ(Platform::SystemLanguage(), "pl");
    Platform::OverrideSystemLanguage("EN");
    EXPECT_EQ(Platform::SystemLanguage(), "en");
    Platform::OverrideSystemLanguage("");
    unsetenv("KORVANE_LANGUAGE");
    setenv("LANG", "pl_PL.UTF-8", 1);
    // LC_ALL outranks LANG, so both are set; otherwise a value inherited from the caller's
    // environment could decide the result.
    setenv("LC_ALL", "pl_PL.UTF-8", 1);
    EXPECT_EQ(Platform::SystemLanguage(), "pl") << "the system locale";
    setenv("LANG", "C", 1);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Platform::SystemLanguage(), "en") << "a locale without a language";
    unsetenv("LC_ALL");
}

// Quit only records the request: the process runs on, and it is up to the frame loop to notice.
// The request stays until ResetQuit clears it.
TEST_F(PlatformTest, QuitAndKeepAwakeAreRemembered) {
    Platform::ResetQuit();
    EXPECT_FALSE(Platform::QuitRequested());
    Platform::Quit();
    EXPECT_TRUE(Platform::QuitRequested());
    Platform::ResetQuit();
    Platform::KeepScreenAwake(true);
    EXPECT_TRUE(Platform::ScreenKeptAwake());
    Platform::KeepScreenAwake(false);
    EXPECT_FALSE(Platform::ScreenKeptAwake());
}

}  // namespace
