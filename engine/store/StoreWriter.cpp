/*
 * Flush texts circulate by swapping between the caller's buffer, the waiting one and the one being
 * written. Run holds the mutex except while the file is replaced, and one condition variable
 * signals both new work to the thread and finished work to Finish. Failures gather in m_outcome,
 * behind an atomic flag that lets TakeOutcome return without locking.
 */
#include "engine/store/StoreWriter.h"

#include <utility>

namespace engine {

StoreWriter::StoreWriter(std::unique_ptr<StoreFile> file) : m_file(std::move(file)) {}

StoreWriter::~StoreWriter() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so that the thread cannot miss it between testing its wait
        // condition and going to sleep.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void StoreWriter::Hand(std::string& bytes) {
    {
        const std::lock_guard lock(m_mutex);
        m_next.swap(bytes);
        m_hasNext = true;
        // Whatever failed before, these newer bytes hold it too.
        m_outcome.newestFailed = false;
    }
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
}

void StoreWriter::Finish() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasNext && !m_writingNow; });
}

void StoreWriter::setFile(std::unique_ptr<StoreFile> file) {
    // Run uses m_file without the mutex, so the old file may go only once no write is waiting or
    // running.
    Finish();
    const std::lock_guard lock(m_mutex);
    m_file = std::move(file);
}

bool StoreWriter::TakeOutcome(Outcome& outcome) {
    if (!m_hasOutcome.load(std::memory_order_acquire)) {
        return false;
    }
    const std::lock_guard lock(m_mutex);
    outcome.failure.swap(m_outcome.failure);
    m_outcome.failure.clear();
    outcome.newestFailed = std::exchange(m_outcome.newestFailed, false);
    m_hasOutcome.store(false, std::memory_order_relaxed);
    return true;
}

void StoreWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Stopping waits for what was handed: a clean exit loses no flush.
        m_changed.wait(lock, [this] { return m_hasNext || m_stopping; });
        if (!m_hasNext) {
            return;
        }
        m_writing.swap(m_next);
        m_hasNext = false;
        m_writingNow = true;
        lock.unlock();
        std::optional<std::string> failure = m_file->Replace(m_writing);
        lock.lock();
        m_writingNow = false;
        if (failure) {
            m_outcome.failure = std::move(*failure);
            // If state A fails while B already waits, this stays false: B is written next and
            // replaces A.
            m_outcome.newestFailed = !m_hasNext;
            m_hasOutcome.store(true, std::memory_order_release);
        }
        m_changed.notify_all();
    }
}

}  // namespace engine
