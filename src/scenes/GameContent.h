// What the scenes are assembled from: the levels in order of play (each one's saved name,
// colour and layouts), the collection's pictures in order of play, the animations, the game's
// settings (its support address and project page), the sounds and the pictures of the game's
// own buttons. Loaded from the assets folder the build makes (content/, pictures/, sounds/); a
// broken content file stops the game with one message naming it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"
#include "scenes/LevelData.h"
#include "scenes/MapData.h"

struct GameContent {
    std::vector<LevelData> levels;
    std::vector<std::string> pictures;
    MapData map;
    // The clips and state machines of the map's buttons and bar (animations.json).
    engine::AnimationLibrary animations;
    // The game's own feedback address (content/game.json), never a person's.
    std::string supportAddress;
    // What the desktop's rate button opens; empty hides the button.
    std::string projectPage;

    engine::AudioClip music{"sounds/music.wav"};
    engine::AudioClip acceptSound{"sounds/accept.wav"};
    engine::AudioClip wrongSound{"sounds/wrong.wav"};
    engine::AudioClip wonSound{"sounds/won.wav"};
    engine::AudioClip clickSound{"sounds/click.wav"};
    engine::AudioClip pickUpSound{"sounds/pickup.wav"};
    engine::AudioClip landSound{"sounds/land.wav"};
    engine::AudioClip notYetSound{"sounds/notyet.wav"};
    // How long the won fanfare rings, for the music to duck under it.
    static constexpr float WonSoundSeconds = 2.1f;
    engine::AudioClip revealSound{"sounds/reveal.wav"};

    // The pictures of the game's own buttons and of the demonstration's hand.
    static constexpr const char* ReturnIcon = "reverse-button";
    static constexpr const char* HomeIcon = "house";
    static constexpr const char* ReplayIcon = "counterclockwise-arrows-button";
    static constexpr const char* HandIcon = "backhand-index-pointing-up-default";
    static constexpr const char* CompletedIcon = "glowing-star";
    static constexpr const char* LockedIcon = "locked";
    static constexpr const char* ButtonDisc = "white-circle";
    static constexpr const char* CloseIcon = "cross-mark";
    static constexpr const char* MusicIcon = "musical-notes";
    static constexpr const char* SoundsIcon = "speaker-high-volume";
    static constexpr const char* MutedIcon = "muted-speaker";
    static constexpr const char* RateIcon = "star-struck";
    static constexpr const char* MailIcon = "envelope";
    static constexpr const char* BellIcon = "bell";
    static constexpr const char* CollectionIcon = "framed-picture";
    // The warm paper behind the map, whatever colour the last level left the camera.
    static inline const engine::Color MapPaper{0.99f, 0.93f, 0.80f, 1};
    static constexpr const char* SettingsIcon = "gear";
    static constexpr const char* Card = "ui-card";
    // White, fading from its inner part to transparent at its edge; tinted, it is a light.
    static constexpr const char* Glow = "ui-glow";
    static constexpr const char* InterfaceIcons[] = {
        ReturnIcon, HomeIcon,  ReplayIcon,   HandIcon,       CompletedIcon, LockedIcon,
        ButtonDisc, CloseIcon, MusicIcon,    SoundsIcon,     MutedIcon,     RateIcon,
        MailIcon,   BellIcon,  SettingsIcon, CollectionIcon, Card,          Glow};

    static constexpr const char* AboutLine =
        "Pictures: Fluent Emoji by Microsoft, MIT licence. Sounds and music: made for Tandora.";

    // The game's content in `assetDirectory`; throws ContentError when a file is broken (the
    // animations' and the settings' too), a picture's file is missing or the map has no place
    // for every level.
    static GameContent Load(const std::filesystem::path& assetDirectory);
};
