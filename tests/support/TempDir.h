// A fresh, empty directory for one test, removed with everything in it when the TempDir goes
// away, so that tests never see each other's files nor the player's.
#pragma once

#include <filesystem>

namespace test {

class TempDir {
public:
    TempDir();
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace test
