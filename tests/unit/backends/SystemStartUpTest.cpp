#include "backends/sdl/SystemStartUp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Read-only data of this program, big enough that its middle lies away from anything else the
// program reads (a page read maps the pages around it too).
constexpr std::size_t TableSize = 48 * 1024;
using Words = std::array<std::uint32_t, TableSize>;
constexpr Words MakeTable() {
    Words table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint32_t>(i * 2654435761u);
    }
    return table;
}
const Words Table = MakeTable();

// Written after loading: a page of the program's own that the file does not hold.
int g_written = 7;

std::uint32_t Sum(const Words& table) {
    // Read through a volatile pointer, so that the compiler cannot fold the sum.
    const volatile std::uint32_t* words = table.data();
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        sum = sum * 31 + words[i];
    }
    return sum;
}

// Tells whether a page is in this process's memory now, read from the system's page map,
// opened ahead: reading anything of the program's own read-only data in between (a file's
// name) would map it back, and the pages around it (the kernel maps a whole block of the file
// at a time).
class PageMap {
public:
    PageMap() {
#if defined(__linux__)
        m_file = open("/proc/self/pagemap", O_RDONLY);
        m_page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
#endif
    }
    ~PageMap() {
#if defined(__linux__)
        if (m_file >= 0) {
            close(m_file);
        }
#endif
    }
    PageMap(const PageMap&) = delete;
    PageMap& operator=(const PageMap&) = delete;

    // Empty when the system does not tell.
    std::optional<bool> Resident(const void* address) const {
#if defined(__linux__)
        std::uint64_t entry = 0;
        const auto offset =
            static_cast<off_t>(reinterpret_cast<std::uintptr_t>(address) / m_page * sizeof entry);
        if (m_file < 0 || pread(m_file, &entry, sizeof entry, offset) != sizeof entry) {
            return std::nullopt;
        }
        return (entry >> 63) != 0;
#else
        (void)address;
        return std::nullopt;
#endif
    }

private:
    int m_file = -1;
    std::uintptr_t m_page = 4096;
};

TEST(SystemStartUpTest, StartUpsReadOnlyPagesGoAndComeBackAsTheyWereWhenUsedAgain) {
    const std::uint32_t expected = Sum(MakeTable());
    ASSERT_EQ(Sum(Table), expected);
    const PageMap pages;
    const void* middle = Table.data() + TableSize / 2;
    const std::optional<bool> before = pages.Resident(middle);
    if (!before) {
        GTEST_SKIP() << "the system does not tell which pages are resident";
    }
    ASSERT_TRUE(*before);
    g_written = 42;

    sdl::SystemStartUp::ForgetStartUpPages();
    const std::optional<bool> forgotten = pages.Resident(middle);

    EXPECT_EQ(forgotten, std::optional<bool>(false)) << "the table was not given back";
    EXPECT_EQ(g_written, 42) << "a written page went back to what the file holds";
    EXPECT_EQ(Sum(Table), expected) << "the table came back changed";
    EXPECT_EQ(pages.Resident(middle), std::optional<bool>(true));
}

}  // namespace
