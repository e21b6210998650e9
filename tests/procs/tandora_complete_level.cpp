// Runs the game headless over a data folder, as a separate process:
//   complete DIR   opens the first level through the navigator and completes it
//   report DIR     prints the stored state of the first three levels, "name=code" each
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/SceneController.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/headless/RecordingAudioDevice.h"
#include "persistence/PrefsController.h"
#include "scenes/Game.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "complete") != 0 && std::strcmp(argv[1], "report"))) {
        std::fprintf(stderr, "usage: %s complete|report DIR\n", argv[0]);
        return 2;
    }
    headless::HeadlessPlatform platform;
    headless::RecordingAudioDevice audio;
    const GameContent content = GameContent::Load(TANDORA_ASSET_DIR);
    Game game(platform, audio, argv[2], content);
    while (game.engine().scenes().activeScene() != GameScenes::MainScene) {
        game.Step(1.0f / 60.0f);
    }
    game.Step(1.0f / 60.0f);
    SceneController* navigator = game.world().FindComponent<SceneController>();
    if (std::strcmp(argv[1], "complete") == 0) {
        navigator->GoToLevel(0, content.levels[0].color);
        navigator->CurrentLevelCompleted();
        navigator->ShowFinishMenu();
        // Gone as if killed once the flush the completion started has landed: only what the
        // completion itself flushed is on disk.
        std::_Exit(game.store().FinishFlushes() ? 0 : 1);
    }
    auto& levels = PrefsController::Instance().levels();
    for (int i = 0; i < 3; ++i) {
        std::printf("%s=%d\n", content.levels[i].name.c_str(), static_cast<int>(levels[i].value()));
    }
    return 0;
}
