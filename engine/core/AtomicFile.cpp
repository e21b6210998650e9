/*
 * Writes the bytes to a temporary sibling and renames it over the target, with one lambda that
 * cleans up after a failed step.
 */
#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& file,
                                             std::string_view bytes) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    const auto failed = [&](int error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return error != 0 ? std::generic_category().message(error)
                          : std::string("the write did not finish");
    };
    // Cleared so that an older error is not reported as this one's reason.
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        return failed(errno);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a full disk may show only here.
    out.close();
    if (out.fail()) {
        return failed(errno);
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // Called for the removal alone; the rename's own error gives the reason.
        failed(0);
        return error.message();
    }
    return std::nullopt;
}

}  // namespace engine
