// libFuzzer target: any bytes as the two content files, levels.json and layouts.json (split at
// the first NUL byte; without one, layouts.json is empty), loaded and checked as at start-up.
// Loading must either succeed or stop with one ContentError of one short line: never crash,
// overflow the stack, throw anything else, or repeat a whole value in its message.
#include <cstdint>

#include "FuzzSupport.h"
#include "scenes/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::size_t split = bytes.find('\0');
    const std::filesystem::path& folder = fuzz::EmptyFolder();
    fuzz::WriteFile(folder / "levels.json", bytes.substr(0, split));
    fuzz::WriteFile(folder / "layouts.json",
                    split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1));
    try {
        const LevelCatalog catalog = LevelCatalog::Load(folder);
        catalog.CheckMapPlaces(20);
    } catch (const ContentError& error) {
        const std::string_view message = error.what();
        // The folder's path, the file, a level, a field and the rule, each shortened.
        if (message.find('\n') != std::string_view::npos ||
            message.size() > folder.string().size() + 400) {
            std::fprintf(stderr, "fuzz: the message: %s\n", error.what());
            fuzz::Broken("a content error is one short line");
        }
    }
    return 0;
}
