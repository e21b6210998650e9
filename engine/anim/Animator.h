// Plays a state machine (AnimatorController) on its object and the objects below it: the
// game sets bool and trigger parameters, and the machine moves between states whose clips
// drive scale, rotation, anchored position, tint and active flags (see AnimationClip).
//
// Parameters are addressed by identifier: compute it once per name with StringToHash and keep
// it (`static const int Hide = engine::Animator::StringToHash("Hide");`). Setting a parameter
// of a name the machine does not have does nothing. Parameters may be set while the animator
// is inactive; they are kept, and so are the state and its clip time across a deactivation.
//
// Once per frame, in its update step, the animator takes at most one transition (see
// AnimatorController for the order and the triggers' consumption) and plays the state's clip
// on. A settled animator, whose clip has ended and whose parameters have not changed since,
// does nothing per frame and writes nothing, so it asks for no redraw; a looping clip in a
// stretch where no track moves writes nothing either, until its next key moves something.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;
class SceneObject;

class Animator : public Component {
public:
    // The identifier of a parameter name; the same name always gives the same identifier.
    static int StringToHash(std::string_view name);

    // The machine to play; it starts in its default state. Set once, before the animator's
    // object is first activated (a scene field).
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    // ---- Parameters
    // Setting a bool to the value it has changes nothing.
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    // Set until a transition that tests it is taken.
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const { return GetBool(id); }

    // ---- State
    // The name of the state that plays ("" without a machine).
    const std::string& stateName() const;
    // Seconds since the state was entered.
    float stateTime() const { return m_stateTime; }
    // Nothing to do until a parameter changes: the clip has ended and no transition is due.
    bool settled() const { return !m_transitionDue && !m_playing; }
    // Seconds of game time until this animator next changes anything; infinity when settled.
    float nextChangeIn() const;

    // Plays `deltaTime` seconds on: a transition if one is due, then the clip. The update step
    // calls it with the frame's delta time; tests may call it directly.
    void Advance(float deltaTime);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Binding {
        Ref<SceneObject> object;
        Ref<Graphic> graphic;
    };

    void Enter(int state);
    bool TakeTransition();
    bool ConditionsHold(const AnimTransition& transition) const;
    bool ConsumesTrigger(const AnimTransition& transition) const;
    void Bind();
    // Writes the clip's values at the state's time and finds how long they stay still.
    void Apply();
    void SetParameter(int id, bool value, AnimParameterKind kind);

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<bool> m_values;  // per parameter: a bool's value, or whether a trigger is set
    std::vector<Binding> m_bindings;
    int m_state = -1;
    float m_stateTime = 0;
    // Until this state time no track moves, so nothing is written.
    float m_stillUntil = 0;
    bool m_playing = false;
    bool m_transitionDue = false;
};

}  // namespace engine
