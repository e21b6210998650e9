#include "backends/sdl/SystemStartUp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

// Read-only data of this program, big enough that its middle is far from anything else the
// test reads: a page read maps the pages around it too (the kernel's fault-around, 64 KB).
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

// Whether the page holding `address` is in this process's memory now (empty when the system
// does not tell).
std::optional<bool> Resident(const void* address) {
#if defined(__linux__)
    std::FILE* map = std::fopen("/proc/self/pagemap", "rb");
    if (map == nullptr) {
        return std::nullopt;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const long offset = static_cast<long>(reinterpret_cast<std::uintptr_t>(address) / page * 8);
    std::uint64_t entry = 0;
    const bool read =
        std::fseek(map, offset, SEEK_SET) == 0 && std::fread(&entry, sizeof entry, 1, map) == 1;
    std::fclose(map);
    if (!read) {
        return std::nullopt;
    }
    return (entry >> 63) != 0;
#else
    (void)address;
    return std::nullopt;
#endif
}

TEST(SystemStartUpTest, StartUpsReadOnlyPagesGoAndComeBackAsTheyWereWhenUsedAgain) {
    const std::uint32_t expected = Sum(MakeTable());
    ASSERT_EQ(Sum(Table), expected);
    const void* middle = Table.data() + TableSize / 2;
    const std::optional<bool> before = Resident(middle);
    if (!before) {
        GTEST_SKIP() << "the system does not tell which pages are resident";
    }
    ASSERT_TRUE(*before);
    g_written = 42;

    sdl::SystemStartUp::ForgetStartUpPages();

    EXPECT_EQ(Resident(middle), std::optional<bool>(false)) << "the table was not given back";
    EXPECT_EQ(g_written, 42) << "a written page went back to what the file holds";
    EXPECT_EQ(Sum(Table), expected) << "the table came back changed";
    EXPECT_EQ(Resident(middle), std::optional<bool>(true));
}

}  // namespace
