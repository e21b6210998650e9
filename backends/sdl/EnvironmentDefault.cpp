/*
 * Sets a variable only where it is absent, and removes it again only if that succeeded.
 */
#include "backends/sdl/EnvironmentDefault.h"

#include <cstdlib>

namespace sdl {

// The name's pointer is kept for the destructor, so the string must outlive this object.
EnvironmentDefault::EnvironmentDefault(const char* variable, const char* value)
    : m_variable(variable) {
#if defined(__unix__)
    // A variable set to an empty string counts as present and is left alone.
    if (std::getenv(variable) == nullptr) {
        m_set = setenv(variable, value, 1) == 0;
    }
#else
    (void)value;
#endif
}

EnvironmentDefault::~EnvironmentDefault() {
#if defined(__unix__)
    if (m_set) {
        unsetenv(m_variable);
    }
#endif
}

}  // namespace sdl
