/*
 * Replaces a file's contents in one step, so that a reader finds either the old bytes or the new
 * ones. `Replace` creates the folder, resolves symbolic links through `FinalTarget`, fills a
 * temporary file through `WriteAll`, syncs, closes and renames it, and last syncs the folder. The
 * order matters: the bytes must be on the disk before the rename gives them the file's name.
 * Failures come back as text, success as `nullopt`.
 */
#include "engine/store/DurableStoreFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "engine/store/StoreText.h"

namespace engine {

namespace {

using StoreText::Quoted;
using StoreText::Reason;

// The file that a write of `file` must replace: `file` itself, or the end of its chain of
// symbolic links (which may not exist yet).
bool FinalTarget(const std::filesystem::path& file, std::filesystem::path& target,
                 std::string& problem) {
    constexpr int MaxLinks = 40;
    target = file;
    for (int links = 0;; ++links) {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(target, error);
        // A path that is missing or cannot be inspected is not a symlink either, so it is accepted
        // as the target; a real problem then shows when the temporary file is created beside it.
        if (status.type() != std::filesystem::file_type::symlink) {
            return true;
        }
        // `MaxLinks` links are followed; a path that is still a link after that is refused, which
        // also ends a loop such as a -> b -> a.
        if (links == MaxLinks) {
            problem = "it is a chain of more than " + std::to_string(MaxLinks) + " links";
            return false;
        }
        const auto next = std::filesystem::read_symlink(target, error);
        if (error) {
            problem = "its link cannot be read (" + error.message() + ")";
            return false;
        }
        // A relative link counts from the folder that holds it: /a/p leading to ../b/q gives
        // /a/../b/q.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

}  // namespace

DurableStoreFile::DurableStoreFile(std::filesystem::path file)
    : m_file(std::move(file)),
      m_directory(m_file.has_parent_path() ? m_file.parent_path() : std::filesystem::path(".")) {}

int DurableStoreFile::WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        // `write` may take fewer bytes than asked: of 10 bytes with 4 written, the next round
        // sends the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::optional<std::string> DurableStoreFile::Replace(std::string_view bytes) {
    const auto fail = [](std::string_view step, const std::string& reason) {
        return reason + " (while " + std::string(step) + ")";
    };

    std::error_code directoryError;
    std::filesystem::create_directories(m_directory, directoryError);
    if (directoryError) {
        return fail("creating the directory " + Quoted(m_directory), directoryError.message());
    }
    // A link is kept: the file it leads to is replaced, from a temporary file in the same
    // directory so that the rename stays atomic.
    std::filesystem::path target;
    std::string problem;
    if (!FinalTarget(m_file, target, problem)) {
        return fail("following its symbolic link", problem);
    }
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return fail("creating " + Quoted(temporary), Reason(errno));
    }
    // Takes the error as a value, since `close` and `unlink` may overwrite `errno` before the text
    // is made.
    const auto abandon = [&](std::string_view step, int error) {
        ::close(file);
        ::unlink(temporary.c_str());
        return fail(step, Reason(error));
    };
    if (const int error = WriteAll(file, bytes)) {
        return abandon("writing " + Quoted(temporary), error);
    }
    if (::fsync(file) != 0) {
        return abandon("syncing " + Quoted(temporary), errno);
    }
    // A failed `close` does not go through `abandon`: closing the descriptor a second time could
    // hit one that was reused since.
    if (::close(file) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail("closing " + Quoted(temporary), Reason(error));
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail("replacing " + Quoted(target) + " with " + Quoted(temporary), Reason(error));
    }

    // The rename is durable only once the directory entry itself reaches the disk.
    const int directoryFile = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has taken effect by now, so a failure from here on is reported while the target
    // already holds the new bytes.
    if (directoryFile < 0) {
        return fail("opening the directory to sync it", Reason(errno));
    }
    if (::fsync(directoryFile) != 0) {
        const int error = errno;
        ::close(directoryFile);
        return fail("syncing the directory", Reason(error));
    }
    ::close(directoryFile);
    return std::nullopt;
}

}  // namespace engine
