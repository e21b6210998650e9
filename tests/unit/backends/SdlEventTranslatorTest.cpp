// SDL's events as the game's pointers: mouse and fingers apart, nothing doubled by SDL's
// emulation, everything at drawable pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "backends/sdl/SdlEventTranslator.h"

using engine::PointerInput;
using sdl::SdlEventTranslator;
using Type = engine::PointerInput::Type;

namespace {

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// events and button events lay them out differently. The device number 0 stands for an ordinary
// mouse; tests pass SDL_TOUCH_MOUSEID for events SDL makes up from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The default
// touch device only has to differ from SDL_MOUSE_TOUCHID, which marks touches made up from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    // Non-zero marks a key-down sent again because the key is held.
    event.key.repeat = repeat;
    return event;
}

class SdlEventTranslatorTest : public ::testing::Test {
protected:
    // A high-DPI window: 400 × 300 in window coordinates, 800 × 600 drawable pixels.
    SdlEventTranslatorTest() { translator.setScale({400, 300}, {800, 600}); }

    // Translates the events in order and returns all the pointer inputs they queued, emptying the
    // queue. The actions returned by Translate are ignored here, and the translator keeps its
    // state, such as fingers still down, after the call.
    std::vector<PointerInput> Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) {
            translator.Translate(event, queue);
        }
        std::vector<PointerInput> out;
        queue.TakeAll(out);
        return out;
    }

    SdlEventTranslator translator;
    engine::InputQueue queue;
};

TEST_F(SdlEventTranslatorTest, TheMouseIsPointerZeroAtDrawablePixels) {
    const auto inputs = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 30, 40),
                              Mouse(SDL_MOUSEBUTTONUP, 50, 60)});
    ASSERT_EQ(inputs.size(), 3u);
    const Type types[] = {Type::DOWN, Type::MOVE, Type::UP};
    // The drawable is twice the window along both axes, so 10, 20 becomes 20, 40.
    const engine::Vec2 positions[] = {{20, 40}, {60, 80}, {100, 120}};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(inputs[i].type, types[i]);
        EXPECT_EQ(inputs[i].pointerId, PointerInput::MouseId);
        EXPECT_EQ(inputs[i].position, positions[i]);
    }
}

TEST_F(SdlEventTranslatorTest, EmulatedEventsAndOtherButtonsAreDropped) {
    // SDL can send one touch as a finger event and as a mouse event, and one click the other way
    // round. The first three rows and the last are such copies, which would double the input if
    // let through; the fourth is a real mouse with a button that has no meaning here.
    const auto inputs = Feed({
        Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEMOTION, 10, 20, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT),
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
    });
    EXPECT_TRUE(inputs.empty());
}

TEST_F(SdlEventTranslatorTest, EachFingerIsItsOwnPointerAndFreedIdsAreReused) {
    // Finger 1001 takes the first id and 1002 the next. Lifting 1001 frees the first id, which
    // 1003 then gets, while 1002 keeps its own throughout. The motion of the unknown finger adds
    // nothing, so six events make five inputs.
    const auto inputs = Feed({
        Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f),
        Finger(SDL_FINGERMOTION, 1002, 0.5f, 1.0f), Finger(SDL_FINGERUP, 1001, 0.25f, 0.5f),
        Finger(SDL_FINGERDOWN, 1003, 0.0f, 0.0f),
        Finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f),  // never went down here
    });
    struct Expected {
        Type type;
        int id;
        engine::Vec2 position;
    };
    // Positions are the fractions times 800 × 600: 0.25, 0.5 lands on 200, 300.
    const Expected expected[] = {
        {Type::DOWN, PointerInput::FirstFingerId, {200, 300}},
        {Type::DOWN, PointerInput::FirstFingerId + 1, {600, 300}},
        {Type::MOVE, PointerInput::FirstFingerId + 1, {400, 600}},
        {Type::UP, PointerInput::FirstFingerId, {200, 300}},
        {Type::DOWN, PointerInput::FirstFingerId, {0, 0}},
    };
    ASSERT_EQ(inputs.size(), std::size(expected));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(inputs[i].type, expected[i].type) << i;
        EXPECT_EQ(inputs[i].pointerId, expected[i].id) << i;
        EXPECT_EQ(inputs[i].position, expected[i].position) << i;
    }
    // Fingers 1002 and 1003 are still down; the unknown 9999 must not have been counted.
    EXPECT_EQ(translator.activeFingerCount(), 2);
}

TEST_F(SdlEventTranslatorTest, TheWheelScrollsAtTheMousePosition) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel reports the opposite sign, so 1.5 has to come out as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // The wheel event carries no position here, so the one expected comes from the motion before
    // it: 100, 50 in the window is 200, 100 in the drawable.
    const auto inputs = Feed({Mouse(SDL_MOUSEMOTION, 100, 50), wheel});
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[1].type, Type::WHEEL);
    EXPECT_EQ(inputs[1].position, (engine::Vec2{200, 100}));
    EXPECT_EQ(inputs[1].wheel, (engine::Vec2{0, -1.5f}));
}

TEST_F(SdlEventTranslatorTest, KeysMeanBackFullscreenOrNothing) {
    EXPECT_EQ(translator.Translate(Key(SDLK_ESCAPE), queue), SdlEventTranslator::Action::NONE);
    // Back travels through the queue and not as an action, which is why Translate returns NONE.
    // Taking it also clears it, so the next check sees only what the held key adds.
    EXPECT_TRUE(queue.TakeBack());
    translator.Translate(Key(SDLK_ESCAPE, 1), queue);
    EXPECT_FALSE(queue.TakeBack()) << "a held key is one back";
    translator.Translate(Key(SDLK_AC_BACK), queue);
    EXPECT_TRUE(queue.TakeBack());
    EXPECT_EQ(translator.Translate(Key(SDLK_F11), queue),
              SdlEventTranslator::Action::TOGGLE_FULLSCREEN);
    EXPECT_EQ(translator.Translate(Key(SDLK_a), queue), SdlEventTranslator::Action::NONE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translator.Translate(quit, queue), SdlEventTranslator::Action::QUIT);
}

TEST_F(SdlEventTranslatorTest, GoingToTheBackgroundOrBeingEndedByTheSystemSuspends) {
    const std::pair<const char*, Uint32> cases[] = {
        {"to the background", SDL_APP_WILLENTERBACKGROUND},
        {"ended by the system", SDL_APP_TERMINATING},
    };
    for (const auto& [name, type] : cases) {
        SDL_Event event{};
        event.type = type;
        EXPECT_EQ(translator.Translate(event, queue), SdlEventTranslator::Action::SUSPEND) << name;
    }
}

TEST_F(SdlEventTranslatorTest, TheArrowsTabEnterAndSpaceAreFocusKeys) {
    using FocusKey = engine::KeyInput::Key;
    // Where nothing is to be pushed, the key and shift columns are fillers that are never
    // compared. Held arrows and Tab repeat so that focus can keep moving, whereas held Enter and
    // Space push nothing.
    struct Case {
        const char* name;
        SDL_Event event;
        bool pushed;
        FocusKey key;
        bool shift;
    };
    const Case cases[] = {
        {"up", Key(SDLK_UP), true, FocusKey::UP, false},
        {"down", Key(SDLK_DOWN), true, FocusKey::DOWN, false},
        {"left", Key(SDLK_LEFT), true, FocusKey::LEFT, false},
        {"right held", Key(SDLK_RIGHT, 1), true, FocusKey::RIGHT, false},
        {"tab", Key(SDLK_TAB), true, FocusKey::TAB, false},
        {"shift+tab", Key(SDLK_TAB, 0, KMOD_LSHIFT), true, FocusKey::TAB, true},
        {"tab held", Key(SDLK_TAB, 1), true, FocusKey::TAB, false},
        {"enter", Key(SDLK_RETURN), true, FocusKey::ENTER, false},
        {"keypad enter", Key(SDLK_KP_ENTER), true, FocusKey::ENTER, false},
        {"space", Key(SDLK_SPACE), true, FocusKey::SPACE, false},
        {"enter held", Key(SDLK_RETURN, 1), false, FocusKey::ENTER, false},
        {"space held", Key(SDLK_SPACE, 1), false, FocusKey::SPACE, false},
        {"a letter", Key(SDLK_a), false, FocusKey::TAB, false},
        {"escape", Key(SDLK_ESCAPE), false, FocusKey::TAB, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translator.Translate(c.event, queue), SdlEventTranslator::Action::NONE) << c.name;
        std::vector<engine::KeyInput> keys;
        queue.TakeKeys(keys);
        // Stops the test on a wrong count, so that the first element is not read from an empty
        // list below.
        ASSERT_EQ(keys.size(), c.pushed ? 1u : 0u) << c.name;
        if (c.pushed) {
            EXPECT_EQ(keys[0].key, c.key) << c.name;
            EXPECT_EQ(keys[0].shift, c.shift) << c.name;
        }
        // The Escape row leaves a back waiting in the shared queue; it is taken here so that it
        // does not stay for later rows.
        queue.TakeBack();
    }
}

}  // namespace
