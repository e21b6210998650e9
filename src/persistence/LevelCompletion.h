// The stored state of one level. The codes are what the store holds under the level's name and
// must never change: CURRENT is 2 and COMPLETED is 3. A stored integer is taken as a code without
// any check, so a value may hold a code outside the three; its readers decide what that means.
#pragma once

#include <cstdint>

enum class LevelCompletion : std::int32_t {
    CLOSED = 0,     // not reached yet: its map button cannot be pressed
    CURRENT = 2,    // the level to play next
    COMPLETED = 3,  // completed at least once; can be replayed
};
