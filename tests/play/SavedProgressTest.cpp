#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

TEST(SavedProgress, ACompletedLevelLeavesExactlyItsOwnAndTheNextLevelsStateForTheNextRun) {
    test::TempDir data;
    const std::string program = test::ProcPath("tandora_complete_level");

    const auto completed = test::RunProcess(program, {"complete", data.path().string()});
    ASSERT_EQ(completed.exitCode, 0);

    std::ifstream file(data.path() / "prefs.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json saved = nlohmann::json::parse(file);
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"int": {"level-01": 3, "level-02": 2},
                                               "float": {}, "text": {}})"));

    const auto second = test::RunProcess(program, {"report", data.path().string()});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, "level-01=3\nlevel-02=2\nlevel-03=0\n");
}

}  // namespace
