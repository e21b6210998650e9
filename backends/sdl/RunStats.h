// The figures of a run in a window, kept frame by frame and written as JSON when the run ends
// (the command line's --stats FILE): frames stepped, drawn and skipped, what each cost on the
// wall clock (sleep, step, building the draw list, rasterising, presenting), the pixels
// redrawn, heap allocations, and the process's CPU time and peak memory. The entry point feeds
// every frame from the window's frame hook and calls Write once after the loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"

namespace sdl {

class RunStats {
public:
    // `allocations` reads the program's heap allocations so far.
    RunStats(std::filesystem::path file, std::uint64_t (*allocations)());

    void Frame(const SdlWindow::FrameInfo& info);
    // False (and logged) when the file cannot be written.
    bool Write(const engine::Engine::Counts& counts, const std::string& renderer) const;

private:
    struct Cost {
        double total = 0;
        double max = 0;
        void Add(double seconds);
    };

    std::filesystem::path m_file;
    std::uint64_t (*m_allocations)();
    std::uint64_t m_startAllocations = 0;
    std::uint64_t m_steadyAllocations = 0;  // in frames that drew nothing
    std::uint64_t m_drawnAllocations = 0;   // in frames that drew
    std::uint64_t m_lastAllocations = 0;
    double m_started = 0;
    double m_firstDrawn = -1;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawn = 0;
    Cost m_slept;
    Cost m_step;
    Cost m_build;
    Cost m_rasterise;
    Cost m_present;
};

}  // namespace sdl
