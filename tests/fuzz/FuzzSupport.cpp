#include "FuzzSupport.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

namespace {

// In memory where the machine has a memory-backed folder: the store syncs every file it writes,
// and on a disk the run would spend its time waiting for it.
std::filesystem::path FolderOfThisRun() {
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::is_directory("/dev/shm", error)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    return parent / ("tandora-fuzz-" + std::to_string(::getpid()));
}

}  // namespace

const std::filesystem::path& EmptyFolder() {
    static const std::filesystem::path root = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FolderOfThisRun(), ignored);
        });
        return FolderOfThisRun();
    }();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
