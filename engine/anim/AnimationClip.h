// A clip: keyframed tracks over time that an Animator plays on the objects below it. Each
// track drives one property of one object, found by its path of names below the animator's
// object ("" is the animator's object itself):
//
//   SCALE     local scale x, y (z stays 1)         2 values
//   ROTATION  local rotation about the screen's z, degrees   1 value
//   POSITION  anchored position x, y               2 values
//   COLOR     the object's Graphic tint r, g, b, a 4 values
//   ALPHA     the object's Graphic tint alpha     1 value
//   ACTIVE    the object's own active flag (> 0.5 is active; never eased)   1 value
//
// Between two keys the value follows the first key's easing; before the first key a track
// holds the first value, after the last the last. A looping clip starts again at `length`; a
// clip played once ends there and holds its last values. Clips are content (see
// AnimationLibrary), shared read-only between the animators that play them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

enum class AnimProperty { SCALE, ROTATION, POSITION, COLOR, ALPHA, ACTIVE };
// LINEAR; EASE_IN and EASE_OUT are quadratic; EASE_IN_OUT is a sine; HOLD keeps the key's
// value until the next key.
enum class AnimEasing { LINEAR, EASE_IN, EASE_OUT, EASE_IN_OUT, HOLD };

struct AnimKey {
    float time = 0;
    Vec4 value{0, 0, 0, 0};  // the first ValueCount(property) components are used
    AnimEasing easing = AnimEasing::LINEAR;
};

struct AnimTrack {
    std::string target;  // path of names below the animator's object; "" is the object itself
    AnimProperty property = AnimProperty::SCALE;
    std::vector<AnimKey> keys;  // at least one, times rising

    Vec4 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; a looping clip starts again here
    bool loop = false;
    std::vector<AnimTrack> tracks;

    static int ValueCount(AnimProperty property);
    // Eased progress 0..1 to 0..1.
    static float Ease(AnimEasing easing, float t);
    // Names as the content files write them ("scale", "easeOut", ...); false when unknown.
    static bool ParseProperty(std::string_view text, AnimProperty& out);
    static bool ParseEasing(std::string_view text, AnimEasing& out);
};

}  // namespace engine
