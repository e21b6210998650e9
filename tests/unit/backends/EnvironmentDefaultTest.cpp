/*
 * Checks that a scoped default for an environment variable applies only where none was set, and is
 * gone after its scope. Each case prepares the variable, then reads it inside and after that
 * scope.
 */
#include "backends/sdl/EnvironmentDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* Variable = "TANDORA_TEST_ENVIRONMENT_DEFAULT";

std::optional<std::string> Read() {
    const char* value = std::getenv(Variable);
    // Keeps unset apart from empty, and copies the text because later changes to the environment
    // may invalidate getenv's pointer.
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

TEST(EnvironmentDefaultTest, TheGamesValueHoldsOnlyWhileItLivesAndThePlayersIsNeverTouched) {
    struct Case {
        const char* name;
        std::optional<std::string> players;
        std::optional<std::string> during;
    };
    const Case cases[] = {
        {"nothing set: the game's value, then nothing again", std::nullopt, "2"},
        {"the player's value stays throughout", "7", "7"},
        {"an empty value the player set is still the player's", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.players) {
            setenv(Variable, c.players->c_str(), 1);
        } else {
            unsetenv(Variable);
        }
        {
            const sdl::EnvironmentDefault scoped(Variable, "2");
            EXPECT_EQ(Read(), c.during);
            // set() tells whether the default was put in place, so an empty player value gives
            // false.
            EXPECT_EQ(scoped.set(), !c.players.has_value());
        }
        EXPECT_EQ(Read(), c.players);
        unsetenv(Variable);
    }
}

}  // namespace
