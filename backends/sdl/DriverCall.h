// Marks a call into SDL's renderer that may run the GL driver's queued work on the calling
// thread: a flush, a present, a change of draw target, a read of pixels, a texture let go. A GL
// driver that rasterises in software compiles its shaders inside such calls, the first time
// each is needed (llvmpipe's compiler is C++ and allocates through the program's operator new),
// so the run's figures (--stats) count what the thread allocates inside a marked call as the
// driver's, apart from the game's own. Nested marks count once. Nothing is counted until a
// counter is set (the run's figures set it); marking costs a check otherwise. The software
// renderer's own calls are not marked: SDL's software drawing allocates nothing of ours.
//
//     DriverCall::Run(SDL_SetRenderTarget, renderer, texture);
#pragma once

#include <cstdint>
#include <utility>

namespace sdl {

class DriverCall {
public:
    // `allocations` reads the calling thread's heap allocations so far; null counts nothing.
    static void setCounter(std::uint64_t (*allocations)());
    // What the calling thread allocated inside marked calls so far.
    static std::uint64_t allocations();

    // One SDL call, marked.
    template <class Call, class... Args>
    static auto Run(Call call, Args&&... args) {
        const DriverCall marked;
        return call(std::forward<Args>(args)...);
    }

    DriverCall();
    ~DriverCall();
    DriverCall(const DriverCall&) = delete;
    DriverCall& operator=(const DriverCall&) = delete;

private:
    std::uint64_t (*m_counter)() = nullptr;  // set on the outermost mark only
    std::uint64_t m_before = 0;
};

}  // namespace sdl
