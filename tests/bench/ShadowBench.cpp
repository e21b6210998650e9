// What a lifted picture's soft shadow costs to make: the blur of a round shape's coverage at
// the sizes a lift asks for (a slot's picture grown, and the biggest a board shows), made in
// kept storage as the renderer makes it. Time per shadow.
#include <benchmark/benchmark.h>

#include "engine/ui/SoftShadow.h"

namespace {

// An opaque disc filling the picture, with a soft rim one pixel wide.
engine::AlphaMask Disc(int side) {
    engine::AlphaMask picture;
    picture.size = {side, side};
    picture.alpha.resize(static_cast<std::size_t>(side) * side);
    const float middle = 0.5f * static_cast<float>(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = glm::length(engine::Vec2(x + 0.5f, y + 0.5f) - middle);
            const float inside = glm::clamp(middle - d, 0.0f, 1.0f);
            picture.alpha[static_cast<std::size_t>(y) * side + x] =
                static_cast<std::uint8_t>(255.0f * inside);
        }
    }
    return picture;
}

void Blur(benchmark::State& state) {
    const engine::AlphaMask picture = Disc(static_cast<int>(state.range(0)));
    engine::AlphaMask shadow;
    engine::SoftShadow::Scratch scratch;
    for ([[maybe_unused]] auto _ : state) {
        engine::SoftShadow::Blur(picture, shadow, scratch);
        benchmark::DoNotOptimize(shadow.alpha.data());
    }
}
BENCHMARK(Blur)
    ->Name("SoftShadow/Blur")
    ->Arg(160)
    ->Arg(240)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
