// Writes a whole file so that a reader, or a later run, sees either the old file or the new one,
// never a part: the bytes go to `<file>.tmp` beside it, which is renamed over the file once every
// byte is written and closed. On any failure (no such folder, a full disk, a file-size limit, the
// name taken by a folder) the temporary file is removed, the old file is left as it was, and the
// reason comes back as one line. It does not sync to the disk: it is for files a run hands to
// its caller (a screenshot, the UI view), not for the saved progress, which the store writes
// durably itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Nothing on success; otherwise why the file could not be written.
    static std::optional<std::string> Write(const std::filesystem::path& file,
                                            std::string_view bytes);
};

}  // namespace engine
