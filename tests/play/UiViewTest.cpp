// The UI view for outside test drivers follows a dragged picture without rewriting its file
// every frame, and always ends up showing where the picture was left.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/LaunchOptions.h"
#include "app/UiDump.h"
#include "play/OpenBoard.h"

namespace {

using engine::Vec2;

constexpr float Frame = 1.0f / 60.0f;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UiViewTest, ADraggedPictureIsWrittenAtMostTenTimesASecondAndWhereItStopsAlways) {
    test::HeadlessGame game;
    game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
    game.StartMainScene();
    game.navigator().OpenLevel(0);
    game.Step();
    test::OpenBoard board{game};
    game.Run(1.0f);

    test::TempDir folder;
    UiDump view(folder.path() / "ui.json");
    int writes = 0;
    std::string last;
    // Each frame as the window runs one: stepped, then the view brought up to date.
    const auto frame = [&](float deltaTime) {
        game.Step(deltaTime);
        view.Update(game.game());
        const std::string written = Read(folder.path() / "ui.json");
        writes += written != last ? 1 : 0;
        last = written;
    };
    test::ScriptedPointer finger(game.game().engine(), frame);
    frame(Frame);
    const Vec2 start = board.WindowCenter(board.Picture("pig")->object());
    finger.Press(start);
    writes = 0;
    // A second of dragging, the picture moving every frame.
    finger.MoveTo(start + Vec2(150, -200), 60);
    EXPECT_LE(writes, 11);
    EXPECT_GE(writes, 8) << "the view still follows the picture";

    // Held still: a frame is asked for when the interval is over, and it writes the view.
    engine::Engine& engine = game.game().engine();
    const double stopped = game.world().time().time();
    EXPECT_LE(engine.NextFrameTime(), stopped + UiDump::WriteInterval + 1e-6);
    while (game.world().time().time() < stopped + UiDump::WriteInterval + Frame) {
        frame(Frame);
    }
    EXPECT_EQ(last, UiDump::Describe(game.game()) + "\n") << "the view shows the last place";
    EXPECT_NE(last.find("dragging"), std::string::npos);
}

}  // namespace
