/*
 * Gives a test its own directory and collects engine log lines in infos and errors, from SetUp
 * until TearDown.
 */
#pragma once
// Helpers of the text tests: CSV files in a fresh temporary directory and a capture of log lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class TextTestFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps paths apart between tests, which matters because
        // TextAsset::LoadFile caches by path for the whole process.
        directory = std::filesystem::temp_directory_path() /
                    ("korvane-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        engine::Log::SetSink(
            [this](bool isError, std::string_view line) { (isError ? errors : infos).emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds this, so it is removed before the fixture is destroyed.
        engine::Log::SetSink({});
        std::filesystem::remove_all(directory);
    }

    std::string WriteCsv(const std::string& name, const std::string& content) {
        std::filesystem::path path = directory / name;
        // Binary mode keeps a line end a single LF; the temporary stream closes here, so the file
        // is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path directory;
    std::vector<std::string> infos;
    std::vector<std::string> errors;
};
