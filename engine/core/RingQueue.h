// A first-in first-out queue on a ring of kept entries: taking the oldest moves no other entry,
// and pushing allocates only when more entries wait at once than ever waited (the ring then
// doubles). The entries stay constructed when taken (moved from), so reserving constructs them
// all; an entry whose type holds room of its own (a name) gets it back when pushed again.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RingQueue {
public:
    // Room for `capacity` entries waiting at once, so that a known burst allocates nothing.
    void Reserve(std::size_t capacity) {
        if (capacity > m_ring.size()) {
            Grow(capacity);
        }
    }
    void Push(T&& entry) {
        if (m_count == m_ring.size()) {
            Grow(std::max<std::size_t>(4, m_ring.size() * 2));
        }
        m_ring[(m_first + m_count) % m_ring.size()] = std::move(entry);
        ++m_count;
    }
    // The oldest entry, taken out; the queue must not be empty.
    T Pop() {
        assert(m_count > 0 && "Pop on an empty RingQueue: check empty() first");
        T taken = std::move(m_ring[m_first]);
        m_first = (m_first + 1) % m_ring.size();
        --m_count;
        return taken;
    }

    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    std::size_t capacity() const { return m_ring.size(); }

private:
    // The waiting entries move to the start of a bigger ring, oldest first.
    void Grow(std::size_t capacity) {
        std::vector<T> grown(capacity);
        for (std::size_t i = 0; i < m_count; ++i) {
            grown[i] = std::move(m_ring[(m_first + i) % m_ring.size()]);
        }
        m_ring.swap(grown);
        m_first = 0;
    }

    std::vector<T> m_ring;
    std::size_t m_first = 0;  // the oldest entry's slot
    std::size_t m_count = 0;
};

}  // namespace engine
