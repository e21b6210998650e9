/*
 * Checks how the kind of renderer is settled between a requested value and an environment
 * variable, and which SDL driver name the GL path asks for. Both tests walk a table: a row sets
 * one variable through a guard object, calls the static functions under test, and the guard puts
 * the variable back before the next row starts. Rows therefore cannot affect one another, and no
 * window or renderer is opened.
 */
#include "backends/sdl/RendererChoice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Kind = sdl::RendererChoice::Kind;

// Sets an environment variable for the test's scope, giving back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* was = std::getenv(name)) {
            // Copied into a string at once, since the pointer from getenv may stop being valid
            // when the variable is set again.
            m_was = was;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(m_was ? m_was->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Null removes the variable, while an empty string leaves it set with no text; the driver
    // table below tests both.
    void Set(const char* value) {
        if (value == nullptr) {
            unsetenv(m_name);
        } else {
            setenv(m_name, value, 1);
        }
    }

    // Only the pointer is kept, so the name must outlive this object.
    const char* m_name;
    std::optional<std::string> m_was;
};

TEST(RendererChoiceTest, TheCommandLineChoiceWinsAndTheEnvironmentOnlyReplacesAuto) {
    struct Case {
        const char* name;
        Kind asked;
        const char* environment;
        Kind resolved;
    };
    const Case cases[] = {
        {"auto, nothing set", Kind::AUTOMATIC, nullptr, Kind::AUTOMATIC},
        {"auto, the environment asks for software", Kind::AUTOMATIC, "software", Kind::SOFTWARE},
        {"auto, the environment asks for GL", Kind::AUTOMATIC, "accelerated", Kind::ACCELERATED},
        {"auto, a word the environment cannot mean", Kind::AUTOMATIC, "fast", Kind::AUTOMATIC},
        {"the command line's GL over the environment", Kind::ACCELERATED, "software",
         Kind::ACCELERATED},
        {"the command line's software over the environment", Kind::SOFTWARE, "accelerated",
         Kind::SOFTWARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable variable(sdl::RendererChoice::EnvironmentVariable, c.environment);
        EXPECT_EQ(sdl::RendererChoice::Resolve(c.asked), c.resolved);
    }
}

TEST(RendererChoiceTest, TheGlPathAsksForSdlsGlesDriverUnlessTheEnvironmentNamesAnother) {
    struct Case {
        const char* name;
        const char* environment;
        std::string driver;
        bool sdlHasIt;
    };
    const Case cases[] = {
        {"nothing set", nullptr, "opengles2", true},
        {"set but empty", "", "opengles2", true},
        {"SDL's desktop GL driver named", "opengl", "opengl", true},
        {"a driver SDL has none by", "vulkan-please", "vulkan-please", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable variable(sdl::RendererChoice::GlDriverVariable, c.environment);
        const std::string driver = sdl::RendererChoice::GlDriver();
        EXPECT_EQ(driver, c.driver);
        const int index = sdl::RendererChoice::DriverIndex(driver);
        EXPECT_EQ(index >= 0, c.sdlHasIt);
        SDL_RendererInfo info{};
        // The index must lead back to a driver of the same name, not merely be non-negative.
        if (index >= 0 && SDL_GetRenderDriverInfo(index, &info) == 0) {
            EXPECT_EQ(std::string(info.name), driver);
        }
    }
}

}  // namespace
