// A list filled anew again and again (each frame, each showing, each scroll) that keeps its
// entries when cleared, so that filling it again reuses their room, the room of the names they
// hold included: it allocates only when it holds more entries than it ever held. Add hands back
// the next entry as the last filling left it, for the caller to overwrite every field it reads.
// Not for entries whose old content must not live on until overwritten (held resources): those
// are let go by their owner, not by Clear.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

template <class T>
class ReusedList {
public:
    // The next entry, made only when the list never held as many.
    T& Add() {
        if (m_count == m_entries.size()) {
            m_entries.emplace_back();
        }
        return m_entries[m_count++];
    }
    // Empties the list; every entry keeps its room for the next filling.
    void Clear() { m_count = 0; }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::span<T> entries() { return {m_entries.data(), m_count}; }
    std::span<const T> entries() const { return {m_entries.data(), m_count}; }
    T* begin() { return m_entries.data(); }
    T* end() { return m_entries.data() + m_count; }
    const T* begin() const { return m_entries.data(); }
    const T* end() const { return m_entries.data() + m_count; }

private:
    std::vector<T> m_entries;  // the first m_count are the list's
    std::size_t m_count = 0;
};

}  // namespace engine
