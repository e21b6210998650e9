// The figures of a run in a window, kept frame by frame and written as JSON when the run ends
// (the command line's --stats FILE): frames stepped, drawn, skipped and presented (and how many
// of those sent only their changed region to the display), what each cost on the
// wall clock (sleep, step, building the draw list, rasterising, presenting), the pixels
// redrawn, heap allocations, and the process's CPU time and peak memory. The entry point feeds
// every frame from the window's frame hook and calls Write once after the loop, and also each
// time the window comes to rest (Rest), so that a driver of the window can read what the run did
// so far (the allocations of a pass over a screen after a warm-up pass), "rests" telling a
// fresh file from the last.
//
// Allocations are the main thread's: start-up (from the program's start to the end of the first
// drawn frame) apart from the frames after it, which are split into those that drew and those
// that drew nothing. What the run's own extras allocate in the hook (the automation view, the
// auto player) is the harness's, not the game's: the entry point calls LeaveOutAllocations
// after them, and it is reported on its own. What the GL driver allocates on the main thread
// inside the renderer's marked calls (DriverCall: llvmpipe compiling its shaders in the first
// presents) is counted apart from the game's, in the same three parts, so that the game's own
// figure reads the same on both paths.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"

namespace sdl {

class RunStats {
public:
    // `allocations` reads the main thread's heap allocations since the program started.
    // Also counts the driver's allocations while it lives (one RunStats at a time).
    RunStats(std::filesystem::path file, std::uint64_t (*allocations)());
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    void Frame(const SdlWindow::FrameInfo& info);
    // The allocations since the last Frame were the run's extras', not the next frame's.
    void LeaveOutAllocations();
    // False (and logged) when the file cannot be written.
    bool Write(const engine::Engine::Counts& counts, const std::string& renderer) const;
    // Writes the file as it stands; what writing it allocates is left out of every count.
    void Rest(const engine::Engine::Counts& counts, const std::string& renderer);

private:
    // Heap allocations of the main thread, by the part of the run they were made in.
    struct Allocations {
        std::uint64_t startUp = 0;  // to the end of the first drawn frame
        std::uint64_t drawn = 0;    // in later frames that drew
        std::uint64_t steady = 0;   // in later frames that drew nothing
        void Add(std::uint64_t made, bool startingUp, bool drew);
    };
    struct Cost {
        double total = 0;
        double max = 0;
        void Add(double seconds);
    };

    std::filesystem::path m_file;
    std::uint64_t (*m_allocations)();
    Allocations m_game;                      // the game's own
    Allocations m_driver;                    // the GL driver's, inside the renderer's calls
    std::uint64_t m_leftOutAllocations = 0;  // by the run's extras
    std::uint64_t m_lastAllocations = 0;
    std::uint64_t m_lastDriverAllocations = 0;
    double m_started = 0;
    double m_firstDrawn = -1;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawn = 0;
    std::uint64_t m_presentedInPart = 0;
    std::uint64_t m_rests = 0;
    Cost m_slept;
    Cost m_step;
    Cost m_build;
    Cost m_rasterise;
    Cost m_present;
};

}  // namespace sdl
