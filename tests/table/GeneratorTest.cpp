// The checked-in table scene and gauge files are what the generator writes now: a change to the
// generator that was not run, or a hand edit of a generated file, fails here.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratorTest, CheckedInFilesMatchTheGenerator) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const std::filesystem::path source = KORVANE_SOURCE_DIR;
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("korvane-table-gen-" + std::to_string(getpid()));
    std::filesystem::create_directories(out);
    const std::string command = "python3 '" + (source / "tools/table/make_table.py").string() + "' '" +
                                (out / "table.json").string() + "' '" + out.string() + "' 2> /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"table.json", "table/speedometer.vgroups", "table/tachometer.vgroups"}) {
        const std::filesystem::path checkedIn = std::string(file) == "table.json"
                                                    ? source / "assets/scenes/table.json"
                                                    : source / "assets" / file;
        EXPECT_TRUE(Contents(out / file) == Contents(checkedIn))
            << file << " is out of date: run make_table.py";
    }
    std::filesystem::remove_all(out);
}

}  // namespace
