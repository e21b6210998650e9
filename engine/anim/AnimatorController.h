// A state machine as content: its parameters (bools and triggers), its states (each plays one
// clip), the default state and the transitions between states. An Animator plays it; the
// data is shared read-only between the animators of one kind (every level button shares one).
//
// A transition goes from one state, or from any state ("*"), to a state, when all of its
// conditions hold: a bool has a given value, or a trigger is set. Transitions are tried in
// their order in the file, those of the current state first and then those from any state;
// the first whose conditions hold is taken and consumes the triggers it tested. A transition
// from any state that tests a trigger may lead to the state that plays now: its clip starts
// again (one without a trigger is not taken into the state that plays).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimParameterKind { BOOL, TRIGGER };

struct AnimParameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    AnimParameterKind kind = AnimParameterKind::BOOL;
    bool defaultValue = false;
};

struct AnimCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    bool value = true;  // a bool's wanted value; always true for a trigger
};

struct AnimTransition {
    int from = -1;  // state index; -1 is any state
    int to = 0;
    std::vector<AnimCondition> conditions;
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state changes nothing
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    // Index of the parameter with this identifier, or -1.
    int FindParameter(int id) const;
    int FindState(const std::string& stateName) const;
};

}  // namespace engine
