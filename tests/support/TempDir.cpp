/*
 * Creates a uniquely named directory under the system's temporary one and deletes it again.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tandora-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary directory from " + pattern);
    }
    // mkdtemp has replaced the X's in place, so `pattern` now holds the real name.
    m_path = pattern;
}

TempDir::~TempDir() {
    // Taking an error code keeps remove_all from reporting failures by throwing in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace test
