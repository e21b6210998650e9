// Where the bytes of a flush go: the file of the saved progress, replaced whole. The store's
// writer thread calls Replace, one call at a time and never on the main thread, so a slow disk
// costs no frame; the store uses a DurableStoreFile, and a test puts in one of its own to make
// the disk slow or failing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StoreFile {
public:
    virtual ~StoreFile() = default;
    // Replaces the file with `bytes`, so that a crash at any moment leaves the old file or the
    // new one, whole. Nothing on success; otherwise the reason and the step that failed, as one
    // line ("No space left on device (while writing 'prefs.json.tmp')").
    virtual std::optional<std::string> Replace(std::string_view bytes) = 0;
};

}  // namespace engine
