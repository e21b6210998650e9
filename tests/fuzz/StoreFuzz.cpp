// libFuzzer target: any bytes as the saved progress (prefs.json). The store's parser reads them
// without an exception, and what it keeps saves to bytes that read back the same, skipping
// nothing. Through the file, as at every start, loading never crashes, hangs or exhausts
// memory, and a value set afterwards is saved and read back by the next start.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Store = engine::KeyValueStore;
    const std::string saved = Store::Serialize(Store::Parse(fuzz::Bytes(data, size)).contents);
    const Store::ParseResult again = Store::Parse(saved);
    if (!again.error.empty() || !again.skipped.empty() ||
        Store::Serialize(again.contents) != saved) {
        fuzz::Broken("what the store keeps of any file saves and reads back the same");
    }

    const std::filesystem::path& folder = fuzz::EmptyFolder();
    fuzz::WriteFile(folder / "prefs.json", fuzz::Bytes(data, size));
    {
        Store store(folder);
        (void)store.GetInt("level-01", 0);
        (void)store.GetFloat("music_volume", 1.0f);
        store.SetInt("fuzz-level", 3);
        if (!store.Flush()) {
            fuzz::Broken("a store loaded from any file can save");
        }
    }
    const Store next(folder);
    if (next.GetInt("fuzz-level", 0) != 3) {
        fuzz::Broken("a saved value reads back at the next start");
    }
    return 0;
}
