/*
 * Hands out table slots to Handled objects and takes them back for reuse, with the generation
 * telling successive owners of a slot apart.
 */
#include "engine/core/Ref.h"

namespace engine {

std::vector<HandleTable::Entry>& HandleTable::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<std::uint32_t>& HandleTable::FreeSlots() {
    static std::vector<std::uint32_t> slots;
    return slots;
}

HandleTable::Handle HandleTable::Acquire(Handled* target) {
    auto& entries = Entries();
    auto& freeSlots = FreeSlots();
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    }
    entries[slot].target = target;
    return {slot, entries[slot].generation};
}

// Expects a live handle, once: a second call would list the slot twice and give it to two objects.
// For example, releasing {5, 1} leaves slot 5 at generation 2, so the next owner gets {5, 2} and
// Lookup of {5, 1} fails.
void HandleTable::Release(Handle handle) {
    auto& entries = Entries();
    Entry& entry = entries[handle.slot];
    entry.target = nullptr;
    // Generation 0 is reserved for empty handles.
    if (++entry.generation == 0) {
        entry.generation = 1;
    }
    FreeSlots().push_back(handle.slot);
}

}  // namespace engine
