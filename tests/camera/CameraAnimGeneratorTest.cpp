// The checked-in camera animations are what tools/anim/make_camera_anims.py writes now (the generator
// also refuses any camera path that could reach the glass or the backbox).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads raw bytes, so even a line-ending difference counts. A file that cannot be opened reads as
// empty.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CameraAnimGeneratorTest, CheckedInFilesMatchTheGenerator) {
    // The exit status tells whether the shell can run python3 at all; without it the test is
    // skipped, not failed.
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const std::filesystem::path source = KORVANE_SOURCE_DIR;
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("korvane-anim-gen-" + std::to_string(getpid()));
    // The generator gets a per-process temporary directory as its argument, so its output can be
    // compared with the checked-in files.
    const std::string command = "python3 '" + (source / "tools/anim/make_camera_anims.py").string() + "' '" +
                                out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Comparing inside EXPECT_TRUE keeps whole files out of the failure message, and each
    // differing file is named in one run.
    for (const char* file : {"attractFlight.json", "insertCoin.timeline.json", "tutorial.timeline.json"}) {
        EXPECT_TRUE(Contents(out / file) == Contents(source / "assets/anim" / file))
            << file << " is out of date: run tools/anim/make_camera_anims.py";
    }
    std::filesystem::remove_all(out);
}

}  // namespace
