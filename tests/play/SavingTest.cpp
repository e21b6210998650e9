// The whole game, headless, saving to a disk the test holds, slows down or makes fail: a frame
// that saves runs on while the disk works, saves made meanwhile collapse to the newest, leaving
// the game (or being sent to the background) puts the last placed picture on the disk first, and
// a write that fails is reported and made good by the next save.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/store/DurableStoreFile.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr float Frame = 1.0f / 30.0f;

// What the test decides about the disk and what the writes it got held. Shared between the test
// and the StoreFile the store owns, which calls it from the store's writer thread.
class TestDisk {
public:
    // Writes wait, once they start, until Release.
    void Hold() {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void Release() {
        const std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    void FailNext(int writes) {
        const std::lock_guard lock(m_mutex);
        m_failures = writes;
    }
    void SlowEveryWriteBy(std::chrono::milliseconds delay) {
        const std::lock_guard lock(m_mutex);
        m_delay = delay;
    }
    // The bytes of every write that started, in order.
    std::vector<std::string> started() {
        const std::lock_guard lock(m_mutex);
        return m_started;
    }
    int finished() {
        const std::lock_guard lock(m_mutex);
        return m_finished;
    }
    // Waits, a few seconds at most, until `count` writes have started.
    bool WaitUntilStarted(std::size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] { return m_started.size() >= count; });
    }

    // --- Called by the writer thread
    // Whether this write fails; it waits while the disk is held.
    bool Start(std::string_view bytes) {
        std::unique_lock lock(m_mutex);
        m_started.emplace_back(bytes);
        m_changed.notify_all();
        // Bounded, so that a game that waits for the disk fails the test instead of hanging it.
        m_changed.wait_for(lock, 30s, [this] { return !m_held; });
        const auto delay = m_delay;
        lock.unlock();
        std::this_thread::sleep_for(delay);
        lock.lock();
        if (m_failures > 0) {
            --m_failures;
            return true;
        }
        return false;
    }
    void Finished() {
        const std::lock_guard lock(m_mutex);
        ++m_finished;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    int m_failures = 0;
    std::chrono::milliseconds m_delay{0};
    std::vector<std::string> m_started;
    int m_finished = 0;
};

// The store's real file, reached through the test's disk.
class TestStoreFile : public engine::StoreFile {
public:
    TestStoreFile(std::shared_ptr<TestDisk> disk, fs::path file)
        : m_disk(std::move(disk)), m_real(std::move(file)) {}

    std::optional<std::string> Replace(std::string_view bytes) override {
        std::optional<std::string> failure;
        if (m_disk->Start(bytes)) {
            failure = "No space left on device (while writing the test's disk)";
        } else {
            failure = m_real.Replace(bytes);
        }
        m_disk->Finished();
        return failure;
    }

private:
    std::shared_ptr<TestDisk> m_disk;
    engine::DurableStoreFile m_real;
};

// The bytes on the disk now, without waiting for any write.
std::string FileNow(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return std::move(buffer).str();
}

int StoredLevel(const std::string& bytes, const char* level) {
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    return json.is_object() ? json["int"].value(level, -1) : -1;
}

LevelCompletion LevelState(int level) {
    return PrefsController::Instance().levels()[level].value();
}

class SavingTest : public ::testing::Test {
protected:
    SavingTest() {
        game.game().store().setStoreFile(
            std::make_unique<TestStoreFile>(disk, game.game().store().file()));
        game.StartMainScene();
    }

    // Lets the game play itself until `done` holds or a minute of game time has passed.
    bool PlayUntil(const std::function<bool()>& done) {
        const double limit = game.world().time().time() + 60;
        while (!done() && game.world().time().time() < limit) {
            player.Update(game.game());
            game.Step(Frame);
        }
        return done();
    }
    bool PlayUntilCompleted(int level) {
        return PlayUntil([level] { return LevelState(level) == LevelCompletion::COMPLETED; });
    }
    fs::path File() const { return game.dataDirectory() / "prefs.json"; }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : log.lines) {
            if (line.level == engine::LogLevel::ERROR) {
                errors.push_back(line.message);
            }
        }
        return errors;
    }

    std::shared_ptr<TestDisk> disk = std::make_shared<TestDisk>();
    test::LogCapture log;
    test::HeadlessGame game;
    AutoPlayer player;
};

TEST_F(SavingTest, TheFrameThatCompletesALevelRunsOnWhileTheDiskHoldsItsSave) {
    disk->Hold();

    ASSERT_TRUE(PlayUntilCompleted(0));
    ASSERT_TRUE(disk->WaitUntilStarted(1));
    // The celebration plays on while the save waits for the disk.
    const double celebrated = game.world().time().time();
    game.Run(1.0f, Frame);
    EXPECT_GE(game.world().time().time() - celebrated, 0.99);
    EXPECT_EQ(disk->finished(), 0) << "a frame waited for the disk";
    EXPECT_FALSE(fs::exists(File()));

    disk->Release();
    ASSERT_TRUE(game.game().store().FinishFlushes());
    EXPECT_EQ(StoredLevel(FileNow(File()), "level-01"), 3);
    EXPECT_EQ(StoredLevel(FileNow(File()), "level-02"), 2);
}

TEST_F(SavingTest, SavesMadeWhileOneIsWrittenCollapseToTheNewest) {
    disk->Hold();
    ASSERT_TRUE(PlayUntilCompleted(0));
    ASSERT_TRUE(disk->WaitUntilStarted(1));
    // Two more levels and a visit to the collection, all saving while the first write waits.
    ASSERT_TRUE(PlayUntilCompleted(1));
    ASSERT_TRUE(PlayUntilCompleted(2));

    disk->Release();
    ASSERT_TRUE(game.game().store().FinishFlushes());
    const std::vector<std::string> writes = disk->started();
    ASSERT_EQ(writes.size(), 2u) << "only the newest of the saves that waited is written";
    EXPECT_EQ(StoredLevel(writes[0], "level-02"), 2);
    EXPECT_EQ(StoredLevel(writes[1], "level-03"), 3);
    EXPECT_EQ(StoredLevel(writes[1], "level-04"), 2);
    EXPECT_EQ(FileNow(File()), writes[1]);
}

TEST_F(SavingTest, GoingToTheBackgroundOrLeavingPutsTheLastPlacedPictureOnASlowDisk) {
    struct EndCase {
        const char* name;
        std::function<void(test::HeadlessGame&)> end;
    };
    // Leaving comes last: nothing is played after it.
    const std::vector<EndCase> cases = {
        {"the system sends the game to the background",
         [](test::HeadlessGame& g) { g.game().engine().onSuspend().Invoke(); }},
        {"the game closes", [](test::HeadlessGame& g) { EXPECT_TRUE(g.game().Close()); }},
    };
    disk->SlowEveryWriteBy(150ms);
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.game().store().FinishFlushes());
        const auto before = nlohmann::json::parse(FileNow(File()), nullptr, false);
        // A picture placed since: in the store's memory, on the disk only if the end saves it.
        std::string placed;
        ASSERT_TRUE(PlayUntil([&] {
            for (auto& [name, state] : PrefsController::Instance().Collection()) {
                const bool onDisk = before.is_object() && before["int"].value(name, 0) != 0;
                if (state.value() == CollectionItemState::OPENED && !onDisk) {
                    placed = name;
                    return true;
                }
            }
            return false;
        }));

        c.end(game);

        const auto saved = nlohmann::json::parse(FileNow(File()), nullptr, false);
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved["int"].value(placed, 0), 1) << placed;
    }
}

TEST_F(SavingTest, AWriteThatFailsIsReportedAtTheNextFrameAndTheNextSaveWritesEverything) {
    disk->FailNext(1);
    ASSERT_TRUE(PlayUntilCompleted(0));
    ASSERT_TRUE(disk->WaitUntilStarted(1));
    // The writer thread does not log: the frames do, as soon as the write has failed.
    for (int frame = 0; frame < 600 && Errors().empty(); ++frame) {
        std::this_thread::sleep_for(1ms);
        game.Step(Frame);
    }
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(File().string()), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("No space left on device"), std::string::npos) << Errors()[0];
    EXPECT_FALSE(fs::exists(File()));

    ASSERT_TRUE(PlayUntilCompleted(1));
    ASSERT_TRUE(game.game().store().FinishFlushes());
    EXPECT_EQ(StoredLevel(FileNow(File()), "level-01"), 3);
    EXPECT_EQ(StoredLevel(FileNow(File()), "level-02"), 3);
    EXPECT_EQ(StoredLevel(FileNow(File()), "level-03"), 2);
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
