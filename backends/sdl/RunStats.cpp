/*
 * Gathers per-frame costs and heap allocation counts in running totals and turns them into a JSON
 * report. The allocation counters only ever grow, so each figure is the difference from a
 * baseline, and each method that accounts for allocations must move that baseline on. Frame
 * charges the difference to the game and the driver, LeaveOutAllocations to the run's extras, and
 * Rest excludes the cost of its own report. Write changes no totals, so it can be called
 * repeatedly.
 */
#include "backends/sdl/RunStats.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "backends/sdl/DriverCall.h"
#include "engine/core/Log.h"

namespace sdl {

namespace {

// The counter's starting point is arbitrary, so only differences between two calls mean anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double Milliseconds(double seconds) {
    return seconds * 1000.0;
}

}  // namespace

void RunStats::Cost::Add(double seconds) {
    total += seconds;
    max = std::max(max, seconds);
}

// Start-up takes precedence over `drew`, so the first drawn frame counts as start-up, not as a
// drawn frame.
void RunStats::Allocations::Add(std::uint64_t made, bool startingUp, bool drew) {
    (startingUp ? startUp : drew ? drawn : steady) += made;
}

// The game's baseline stays at zero, so the first Frame also counts what was allocated before this
// object existed. The driver's baseline is read after its counter is set.
RunStats::RunStats(std::filesystem::path file, std::uint64_t (*allocations)())
    : m_file(std::move(file)), m_allocations(allocations), m_started(Seconds()) {
    DriverCall::setCounter(allocations);
    m_lastDriverAllocations = DriverCall::allocations();
}

RunStats::~RunStats() {
    DriverCall::setCounter(nullptr);
}

void RunStats::Frame(const SdlWindow::FrameInfo& info) {
    const std::uint64_t allocations = m_allocations();
    const std::uint64_t driverAllocations = DriverCall::allocations();
    const std::uint64_t byDriver = driverAllocations - m_lastDriverAllocations;
    // Read before m_firstDrawn is set below, which keeps the first drawn frame itself within
    // start-up.
    const bool startingUp = m_firstDrawn < 0;
    m_driver.Add(byDriver, startingUp, info.drew);
    // The main count includes the driver's share, so it is taken off: of 500 new allocations with
    // 120 in driver calls, the game gets 380.
    m_game.Add(allocations - m_lastAllocations - byDriver, startingUp, info.drew);
    m_lastAllocations = allocations;
    m_lastDriverAllocations = driverAllocations;
    ++m_frames;
    if (info.drew) {
        ++m_drawn;
        m_presentedInPart += info.presentedInPart ? 1 : 0;
        if (m_firstDrawn < 0) {
            m_firstDrawn = Seconds() - m_started;
        }
    }
    m_slept.Add(info.slept);
    m_step.Add(info.step);
    m_build.Add(info.build);
    m_rasterise.Add(info.rasterise);
    m_present.Add(info.present);
}

void RunStats::LeaveOutAllocations() {
    const std::uint64_t allocations = m_allocations();
    m_leftOutAllocations += allocations - m_lastAllocations;
    m_lastAllocations = allocations;
    // The driver's baseline must move with the main one. Otherwise the next Frame would subtract
    // driver allocations already left out here, and the unsigned result could wrap below zero.
    m_lastDriverAllocations = DriverCall::allocations();
}

void RunStats::Rest(const engine::Engine::Counts& counts, const std::string& renderer) {
    // A rest comes between frames: the next frame's count must not see the file's writing.
    const std::uint64_t before = m_allocations();
    ++m_rests;
    Write(counts, renderer);
    // Only the writing is skipped, not everything since the last frame. With a baseline of 1000,
    // 1010 before and 1090 after, the baseline becomes 1080, and the 10 made earlier still go to
    // the next frame. The report just written does not yet include its own cost.
    const std::uint64_t written = m_allocations() - before;
    m_leftOutAllocations += written;
    m_lastAllocations += written;
}

bool RunStats::Write(const engine::Engine::Counts& counts, const std::string& renderer) const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    // User and system time are summed over all the process's threads, so cpuPercent can exceed
    // 100.
    const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    const double run = Seconds() - m_started;
    // At least 1, so a report before the first frame divides by one instead of zero.
    const double frames = static_cast<double>(std::max<std::uint64_t>(1, m_frames));
    const auto parts = [](const Allocations& a) {
        return nlohmann::json{{"startUp", a.startUp},
                              {"inFramesThatDrew", a.drawn},
                              {"inFramesThatDrewNothing", a.steady}};
    };
    // The mean is over every frame, including those that drew nothing: 6 ms of rasterising in 3
    // frames gives 2 ms even if one frame did it all.
    const auto cost = [&](const Cost& c) {
        return nlohmann::json{{"meanMs", Milliseconds(c.total / frames)},
                              {"maxMs", Milliseconds(c.max)},
                              {"totalMs", Milliseconds(c.total)}};
    };
    const nlohmann::json stats = {
        {"renderer", renderer},
        {"runSeconds", run},
        {"rests", m_rests},
        {"firstDrawnFrameMs",
         m_firstDrawn < 0 ? nlohmann::json() : nlohmann::json(Milliseconds(m_firstDrawn))},
        {"frames",
         {{"stepped", counts.stepped},
          {"built", counts.built},
          {"drawn", counts.drawn},
          {"skipped", counts.stepped - counts.drawn},
          {"presented", m_drawn},
          {"presentedInPart", m_presentedInPart}}},
        {"frameCost",
         {{"sleep", cost(m_slept)},
          {"step", cost(m_step)},
          {"build", cost(m_build)},
          {"rasterise", cost(m_rasterise)},
          {"present", cost(m_present)}}},
        // Only the changed region of a partly redrawn frame counts.
        {"pixelsDrawn", counts.pixels},
        // The game's own and the GL driver's, each in the three parts of the run.
        {"allocations",
         {{"thread", "main"},
          {"game", parts(m_game)},
          {"glDriver", parts(m_driver)},
          {"byRunExtras", m_leftOutAllocations}}},
        {"cpuSeconds", cpu},
        {"cpuPercent", run > 0 ? 100.0 * cpu / run : 0.0},
        {"peakRssMb", static_cast<double>(usage.ru_maxrss) / 1024.0},
    };
    // Opening truncates the file, so each report replaces the last one.
    std::ofstream out(m_file);
    out << stats.dump(2) << "\n";
    if (!out.good()) {
        engine::Log::Error("The figures cannot be written to " + m_file.string() +
                           ": check that its folder exists and may be written");
        return false;
    }
    return true;
}

}  // namespace sdl
