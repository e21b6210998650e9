/*
 * Works out a track's value at a given time and reads the names that content files use for
 * properties and easings. Evaluate finds the two keys around the time, lets Ease bend the progress
 * between them and blends their values. Nothing here keeps state, so the result depends on the
 * arguments and the track alone.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

int AnimationClip::ValueCount(AnimProperty property) {
    switch (property) {
        case AnimProperty::SCALE:
        case AnimProperty::POSITION:
            return 2;
        case AnimProperty::COLOR:
            return 4;
        case AnimProperty::ROTATION:
        case AnimProperty::ALPHA:
        case AnimProperty::ACTIVE:
            return 1;
    }
    return 1;
}

// The clamp comes first, so progress outside 0..1 counts as the nearer end. Halfway, EASE_IN gives
// 0.25, EASE_OUT 0.75 and EASE_IN_OUT 0.5.
float AnimationClip::Ease(AnimEasing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case AnimEasing::LINEAR:
            return t;
        case AnimEasing::EASE_IN:
            return t * t;
        case AnimEasing::EASE_OUT:
            return 1 - (1 - t) * (1 - t);
        case AnimEasing::EASE_IN_OUT:
            return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        case AnimEasing::HOLD:
            // Stays 0 even at full progress: the jump to the next value comes from Evaluate moving
            // on to the next pair of keys.
            return 0;
    }
    return t;
}

bool AnimationClip::ParseProperty(std::string_view text, AnimProperty& out) {
    struct Entry {
        std::string_view name;
        AnimProperty property;
    };
    static constexpr Entry Entries[] = {
        {"scale", AnimProperty::SCALE},       {"rotation", AnimProperty::ROTATION},
        {"position", AnimProperty::POSITION}, {"color", AnimProperty::COLOR},
        {"alpha", AnimProperty::ALPHA},       {"active", AnimProperty::ACTIVE}};
    for (const Entry& entry : Entries) {
        if (entry.name == text) {
            out = entry.property;
            return true;
        }
    }
    return false;
}

bool AnimationClip::ParseEasing(std::string_view text, AnimEasing& out) {
    struct Entry {
        std::string_view name;
        AnimEasing easing;
    };
    static constexpr Entry Entries[] = {{"linear", AnimEasing::LINEAR},
                                        {"easeIn", AnimEasing::EASE_IN},
                                        {"easeOut", AnimEasing::EASE_OUT},
                                        {"easeInOut", AnimEasing::EASE_IN_OUT},
                                        {"hold", AnimEasing::HOLD}};
    for (const Entry& entry : Entries) {
        if (entry.name == text) {
            out = entry.easing;
            return true;
        }
    }
    return false;
}

Vec4 AnimTrack::Evaluate(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The first key after `time`; tracks are short, so a straight search serves.
    std::size_t next = 1;
    // The time lies before the last key here, so the search stops there at the latest. A time
    // equal to a key's makes that key `from`.
    while (keys[next].time <= time) {
        ++next;
    }
    const AnimKey& from = keys[next - 1];
    const AnimKey& to = keys[next];
    const AnimEasing easing = property == AnimProperty::ACTIVE ? AnimEasing::HOLD : from.easing;
    // The divisor is above zero because key times rise. With EASE_IN from value 1 at 0 s to value
    // 3 at 2 s, a time of 1 s gives t = 0.25 and the value 1.5.
    const float t = AnimationClip::Ease(easing, (time - from.time) / (to.time - from.time));
    return from.value + (to.value - from.value) * t;
}

}  // namespace engine
