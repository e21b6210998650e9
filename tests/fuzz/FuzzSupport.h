// What the fuzz targets share: a folder of their own for the files a target feeds to the game,
// emptied before every input, and the game's log kept quiet, so that libFuzzer's output shows
// only what it finds. A property the game must keep that does not hold stops the run at once
// with the input that broke it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fuzz {

// An empty folder, the same one for every input of the run.
const std::filesystem::path& EmptyFolder();
// Writes `bytes` to `file` as they are.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// Stops the run, naming the property that failed.
[[noreturn]] inline void Broken(const char* property) {
    std::fprintf(stderr, "fuzz: broken property: %s\n", property);
    std::abort();
}
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
