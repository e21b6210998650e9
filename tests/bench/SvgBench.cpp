// What one picture's raster costs, the game's own code against the SVG library, over every
// shipped picture in turn: at the size of a slot's picture (128 px) and at the biggest a board
// shows (512 px); and the reading alone, which every raster pays again since a picture keeps
// its text. Time per picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SvgPicture.h"
#include "backends/sdl/svg/SvgReader.h"
#include "support/ShippedPictures.h"

namespace {

void Rasterise(benchmark::State& state, sdl::SvgPicture::Drawer drawer) {
    std::vector<std::unique_ptr<sdl::SvgPicture>> pictures;
    std::string error;
    for (const std::filesystem::path& file : test::ShippedPictures()) {
        pictures.push_back(sdl::SvgPicture::Load(file, error, drawer));
    }
    const glm::ivec2 size(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for ([[maybe_unused]] auto _ : state) {
        sdl::SurfacePtr raster = pictures[next++ % pictures.size()]->Rasterise(size, error);
        benchmark::DoNotOptimize(raster.get());
    }
}

void OwnCode(benchmark::State& state) {
    Rasterise(state, sdl::SvgPicture::Drawer::GAME_WHEN_IT_CAN);
}
void SvgLibrary(benchmark::State& state) {
    Rasterise(state, sdl::SvgPicture::Drawer::SVG_LIBRARY);
}
BENCHMARK(OwnCode)->Name("SvgRaster/OwnCode")->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(SvgLibrary)
    ->Name("SvgRaster/SvgLibrary")
    ->Arg(128)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond);

void Read(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const std::filesystem::path& file : test::ShippedPictures()) {
        std::ifstream in(file, std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    sdl::svg::SvgReader reader;
    std::size_t next = 0;
    for ([[maybe_unused]] auto _ : state) {
        const sdl::svg::SvgReading& reading = reader.Read(texts[next++ % texts.size()]);
        benchmark::DoNotOptimize(reading.document.shapes.data());
    }
}
BENCHMARK(Read)->Name("SvgRaster/ReadOnly")->Unit(benchmark::kMicrosecond);

}  // namespace
