// The game's nine sounds, each made from its own instruments and notes: the accept chime when a
// picture lands on its silhouette, the wrong boop when it is dropped elsewhere, the won fanfare
// of the level-finished overlay, the click of buttons, the pick-up when a finger lifts a
// picture, the wooden landing when a picture settles into its slot, the soft "not yet" of a
// locked level, the twinkle of a picture revealed in the collection, and the background music
// loop. The file names are the ones the game's content asks for under "sounds/". Everything is
// computed from fixed numbers, so every run gives the same bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/synth/Sound.h"

namespace synth {

struct GameSound {
    std::string fileName;  // e.g. "accept.wav"
    std::function<Sound()> make;
};

Sound MakeAccept();
Sound MakeWrong();
Sound MakeWon();
Sound MakeClick();
Sound MakePickUp();
Sound MakeLand();
Sound MakeNotYet();
Sound MakeReveal();
Sound MakeMusic();

// The nine, in the order the tool writes them.
const std::vector<GameSound>& GameSounds();

// Renders every sound and writes it into `directory`, which must exist. Throws
// std::runtime_error naming the file that could not be written.
void WriteGameSounds(const std::filesystem::path& directory);

}  // namespace synth
