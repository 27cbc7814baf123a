/*
 * Checks that SafeFile replaces a file completely or leaves it as it was. The fixture gives each
 * test its own directory; the tests of failing writes first store a good file, then make the next
 * write fail while creating, filling or flushing the temporary. Afterwards the old content must
 * still be there and the error must name the stage. These tests rely on the temporary being the
 * target path plus ".tmp".
 */
#include "persistence/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart. Clearing
        // the directory first removes leftovers of a run that ended before TearDown.
        directory = std::filesystem::temp_directory_path() /
                    ("korvane-safefile-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        path = (directory / "config.dat").string();
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::vector<std::uint8_t> ReadBack() {
        std::vector<std::uint8_t> bytes;
        std::string error;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(SafeFile::Read(path, bytes, error)) << error;
        return bytes;
    }

    std::filesystem::path directory;
    std::string path;
};

}  // namespace

TEST_F(SafeFileTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    std::string error;
    ASSERT_TRUE(SafeFile::Write(path, {1, 2, 3}, error)) << error;
    ASSERT_TRUE(SafeFile::Write(path, {4, 5}, error)) << error;
    EXPECT_EQ(ReadBack(), (std::vector<std::uint8_t>{4, 5}));
    // A single entry means only config.dat is left, so a temporary under any name would be
    // noticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
    EXPECT_TRUE(SafeFile::Exists(path));
    ASSERT_TRUE(SafeFile::Remove(path, error)) << error;
    EXPECT_FALSE(SafeFile::Exists(path));
    EXPECT_TRUE(SafeFile::Remove(path, error)) << "removing a missing file is no failure";
}

TEST_F(SafeFileTest, AWriteInterruptedHalfwayLeavesTheOldFileIntact) {
    // Old and new content differ in both length and value, so a partly overwritten file cannot
    // pass for the old one.
    const std::vector<std::uint8_t> old(300, 7);
    std::string error;
    ASSERT_TRUE(SafeFile::Write(path, old, error)) << error;

    // The disk "fills up" after 4096 bytes of the new file: the write stops halfway.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 4096;
    // Writing past the limit raises SIGXFSZ, which ends the process by default; when it is
    // ignored, the write fails with an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here and checked once the limit and the handler are restored, so
    // that a failing check cannot leave the test early with the limit in force.
    bool written = SafeFile::Write(path, std::vector<std::uint8_t>(10000, 9), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("Could not write"), std::string::npos) << error;
    EXPECT_EQ(ReadBack(), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SafeFileTest, ATemporaryThatCannotBeMadeLeavesTheOldFileIntact) {
    std::string error;
    ASSERT_TRUE(SafeFile::Write(path, {1, 2, 3}, error)) << error;
    // A directory in the temporary's place blocks creating the file even for root, whom permission
    // bits would not stop.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(SafeFile::Write(path, {4}, error));
    EXPECT_NE(error.find("Could not create"), std::string::npos) << error;
    EXPECT_EQ(ReadBack(), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(SafeFileTest, ReadingAMissingFileSaysWhy) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(SafeFile::Read(path, bytes, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

namespace {

// Counts the entries of /proc/self/fd, one for each open descriptor. The iterator's own descriptor
// is included every time, so two counts can be compared but a single one is too high by one.
std::size_t OpenDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

}  // namespace

// fsync of a character device fails with EINVAL: a temporary that links to /dev/null stands in for a disk
// that cannot flush.
TEST_F(SafeFileTest, AFlushThatFailsReportsItKeepsTheOldFileAndLeaksNoDescriptor) {
    std::string error;
    ASSERT_TRUE(SafeFile::Write(path, {1, 2, 3}, error)) << error;
    const std::size_t before = OpenDescriptorCount();
    // Repeated so that a descriptor lost per failed write adds up. Each round makes the link anew,
    // which throws if the previous one was left behind.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::filesystem::create_symlink("/dev/null", path + ".tmp");
        EXPECT_FALSE(SafeFile::Write(path, {4}, error));
        EXPECT_NE(error.find("Could not flush"), std::string::npos) << error;
        // symlink_status looks at the link itself, not at its target /dev/null, which exists in
        // any case.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_EQ(ReadBack(), (std::vector<std::uint8_t>{1, 2, 3}));
}
