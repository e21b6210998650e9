// The store's file on the disk, replaced so that it survives a crash or a power cut: the bytes
// go to `<file>.tmp` beside it, which is synced, renamed over the file, and the folder synced, so
// that the rename itself is durable. When the file is a symbolic link, the link stays and its
// final target is replaced, from a temporary file beside the target. A failed step removes the
// temporary file and leaves the old file as it was.
#pragma once

#include <filesystem>

#include "engine/store/StoreFile.h"

namespace engine {

class DurableStoreFile : public StoreFile {
public:
    explicit DurableStoreFile(std::filesystem::path file);

    std::optional<std::string> Replace(std::string_view bytes) override;

    // Writes all of `bytes` to the open file `descriptor`; 0, or the errno of the write that
    // failed. For the store's other durable writes (a copy of a damaged file kept aside).
    static int WriteAll(int descriptor, std::string_view bytes);

private:
    std::filesystem::path m_file;
    std::filesystem::path m_directory;
};

}  // namespace engine
