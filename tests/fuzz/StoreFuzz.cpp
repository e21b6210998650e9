// libFuzzer target: any bytes as the saved progress (prefs.json), loaded by the store as at
// every start. Loading must never crash, hang or exhaust memory; whatever it makes of the file,
// a value set afterwards must be saved and read back by the next start.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = fuzz::EmptyFolder();
    fuzz::WriteFile(folder / "prefs.json", fuzz::Bytes(data, size));
    {
        engine::KeyValueStore store(folder);
        (void)store.GetInt("level-01", 0);
        (void)store.GetFloat("music_volume", 1.0f);
        store.SetInt("fuzz-level", 3);
        if (!store.Flush()) {
            fuzz::Broken("a store loaded from any file can save");
        }
    }
    engine::KeyValueStore again(folder);
    if (again.GetInt("fuzz-level", 0) != 3) {
        fuzz::Broken("a saved value reads back at the next start");
    }
    return 0;
}
