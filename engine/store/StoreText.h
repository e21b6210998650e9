// How the store's messages name a file and an error of the system, the same in every message
// of the store and of its file on the disk.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::StoreText {

// Built by appending: `"'" + path.string()` would prepend into the temporary string, whose
// inlined overlap branch GCC 12 flags with a false -Wrestrict in optimised builds.
inline std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

// The words of an errno value.
inline std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace engine::StoreText
