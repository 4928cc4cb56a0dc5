// Every golden dialog of tests/golden runs through the dialog shell and leaves exactly
// the files kept with it, byte for byte. After an intended change of replies or files,
// scripts/regenerate-golden writes them anew; review the difference in the commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/golden_dialog.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {
namespace {

std::vector<std::string> GoldenNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FRAGOLIN_GOLDEN_DIR)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenDialogTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenDialogTest, LeavesExactlyTheKeptFiles) {
    const std::filesystem::path golden = std::filesystem::path(FRAGOLIN_GOLDEN_DIR) / GetParam();
    TempDir work;
    RunGoldenDialogs(golden, work.path());
    const auto expected = FilesIn(golden / "expected");
    const auto written = FilesIn(work.path());
    ASSERT_FALSE(expected.empty());
    for (const auto& [name, bytes] : expected) {
        const auto found = written.find(name);
        ASSERT_NE(found, written.end()) << name << " was not written";
        EXPECT_EQ(found->second, bytes) << name << " differs";
    }
    for (const auto& [name, bytes] : written) EXPECT_TRUE(expected.contains(name)) << name << " is not kept";
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenDialogTest, ::testing::ValuesIn(GoldenNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace fragolin::test
