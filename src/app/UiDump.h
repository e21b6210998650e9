// The automation view for outside test drivers: a JSON file listing the open screen and, for
// every active button, map level (its state: closed, current or completed), the map's marker
// (scaling or still) and hint's hand, draggable picture, slot, silhouette and the slots' tray,
// its name (the picture's name for pictures and silhouettes), its state, whether the keyboard's
// focus ring is on it, and its rectangle in window pixels (x, y, width, height, y downwards, as a
// mouse sees it). A silhouette says whether it glows. The file is replaced atomically, and only
// when its content changes, so a reader never sees half a file; at most once per WriteInterval of
// game time (a picture dragged about changes it every frame), a frame being asked for when the
// interval is over so that the last view is always written. A view that cannot be written is logged
// once; the run goes on, keeps trying at the next change, and ends with a failing exit code
// (failed).
#pragma once

#include <filesystem>
#include <string>

class Game;

class UiDump {
public:
    // Describing the view and replacing the file cost a dragged frame about as much as drawing it.
    static constexpr double WriteInterval = 0.1;

    explicit UiDump(std::filesystem::path file) : m_file(std::move(file)) {}

    // Called once per frame after the game stepped.
    void Update(Game& game);
    // The view as it stands, as JSON text.
    static std::string Describe(Game& game);
    // True once a view could not be written, even if a later one could.
    bool failed() const { return m_failed; }

private:
    std::filesystem::path m_file;
    std::string m_written;
    double m_writtenAt = -WriteInterval;  // game time
    bool m_failed = false;
};
