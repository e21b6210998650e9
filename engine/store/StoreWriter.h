// The one thread that takes the store's flushes to the disk, so that a frame that saves (a
// finished level, a closed settings overlay) never waits for it. The main thread makes the bytes
// of a flush and hands them over with Hand, which returns at once; the writer thread replaces
// the file with them through the StoreFile. Bytes handed while a write runs wait as the next
// write, and newer bytes replace them there: only the newest state is written after the running
// write, so an older state never lands after a newer one. The writer thread never logs; what a
// write reports comes back through TakeOutcome on the main thread. Finish, and the destructor,
// wait until everything handed is written. The thread starts with the first Hand. Main thread
// only, but for the writer thread itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/store/StoreFile.h"

namespace engine {

class StoreWriter {
public:
    explicit StoreWriter(std::unique_ptr<StoreFile> file);
    // Finishes what was handed, then ends the thread.
    ~StoreWriter();

    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Takes `bytes` as the newest state to write and gives back a buffer to reuse for the next
    // flush (its contents are left over), so that handing over copies and allocates nothing.
    void Hand(std::string& bytes);
    // Blocks until every state handed is written, or has failed.
    void Finish();
    // Replaces where the writes go, once those handed are finished.
    void setFile(std::unique_ptr<StoreFile> file);

    // What the writes finished since the last TakeOutcome have to tell.
    struct Outcome {
        // The line of the last write that failed; empty when none failed.
        std::string failure;
        // The newest state handed failed to be written, and nothing newer was handed since: it
        // must be handed again.
        bool newestFailed = false;
    };
    // False, at the cost of one atomic read, when there is nothing to tell.
    bool TakeOutcome(Outcome& outcome);

private:
    void Run();

    std::unique_ptr<StoreFile> m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The newest state handed and not yet taken by the writer thread.
    std::string m_next;
    bool m_hasNext = false;
    // The state the writer thread is writing.
    std::string m_writing;
    bool m_writingNow = false;
    bool m_stopping = false;
    Outcome m_outcome;
    std::atomic<bool> m_hasOutcome{false};
    std::thread m_thread;
};

}  // namespace engine
