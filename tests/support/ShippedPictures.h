// The pictures the build ships (its assets' pictures folder), in name order: what the tests and
// benchmarks that go over every picture read.
#pragma once

#include <filesystem>
#include <vector>

namespace test {

std::vector<std::filesystem::path> ShippedPictures();

}  // namespace test
