// An ordered list of handlers called synchronously by whoever raises the event. Handlers run in
// the order they subscribed. A handler may subscribe or unsubscribe handlers while the event is
// being raised: a new handler is called from the next raise on, a removed one is not called again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

// Identifies one subscription; 0 never names one.
using SubscriptionId = std::uint32_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++m_lastId;
        m_handlers.push_back({id, std::move(handler)});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& entry : m_handlers) {
            if (entry.id == id) {
                entry.id = 0;
                m_hasRemoved = true;
            }
        }
        if (m_raising == 0) {
            Compact();
        }
    }

    void RemoveAll() {
        for (auto& entry : m_handlers) {
            entry.id = 0;
        }
        m_hasRemoved = true;
        if (m_raising == 0) {
            Compact();
        }
    }

    bool empty() const {
        return std::none_of(m_handlers.begin(), m_handlers.end(),
                            [](const Entry& entry) { return entry.id != 0; });
    }

    void Invoke(Args... args) {
        ++m_raising;
        // Only the handlers present when the raise began; entries appended meanwhile wait.
        const std::size_t count = m_handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Called in place: a deque keeps its entries where they are while handlers
            // subscribe, and unsubscribing only marks an entry until the raise is over.
            if (m_handlers[i].id != 0) {
                m_handlers[i].handler(args...);
            }
        }
        if (--m_raising == 0) {
            Compact();
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };

    void Compact() {
        if (!m_hasRemoved) {
            return;
        }
        std::erase_if(m_handlers, [](const Entry& entry) { return entry.id == 0; });
        m_hasRemoved = false;
    }

    std::deque<Entry> m_handlers;
    SubscriptionId m_lastId = 0;
    int m_raising = 0;
    bool m_hasRemoved = false;
};

}  // namespace engine
