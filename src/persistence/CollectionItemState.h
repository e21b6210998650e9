// The stored state of one collection picture. The codes are what the store holds under the
// picture's name and must never change. A picture goes to OPENED when placed on a board (unless
// it is SHOWED) and to SHOWED when the collection screen reveals it; SHOWED is never left. A
// stored integer is taken as a code without any check.
#pragma once

#include <cstdint>

enum class CollectionItemState : std::int32_t {
    CLOSED = 0,  // never placed on a board
    OPENED = 1,  // placed at least once, not yet revealed in the collection screen
    SHOWED = 2,  // revealed in the collection screen
};
