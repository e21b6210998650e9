/*
 * Moves an object through its controller's states and writes the current clip's values to the
 * objects it drives. An update that is not settled goes to Advance, which tries a transition first
 * and otherwise moves the clip's time on. Enter is the one way into a state: it binds the tracks
 * to objects, then applies the values at time zero. Apply also works out how long those values
 * stay put, and Advance skips writing until then. Setting a parameter only stores it and raises
 * m_transitionDue, so its effect waits for the next Advance.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
const std::string NoState;
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and builds, so identifiers may be computed once and kept.
    std::uint32_t hash = 2166136261u;
    // The cast gives bytes above 127 the same value whether char is signed or not, and the
    // unsigned product wraps modulo 2^32.
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_values.clear();
    m_state = -1;
    // Entered at the next update at the latest (at once when the object is created later).
    m_transitionDue = m_controller != nullptr;
    if (m_controller) {
        for (const AnimParameter& parameter : m_controller->parameters) {
            // m_values runs parallel to the controller's parameters; a trigger starts unset
            // whatever its defaultValue says.
            m_values.push_back(parameter.kind == AnimParameterKind::BOOL && parameter.defaultValue);
        }
    }
}

void Animator::OnCreate() {
    if (m_controller && m_state < 0) {
        Enter(m_controller->defaultState);
    }
}

void Animator::OnUpdate() {
    if (!settled()) {
        Advance(world().time().deltaTime());
    }
}

// ---- Parameters ------------------------------------------------------------------------------

void Animator::SetParameter(int id, bool value, AnimParameterKind kind) {
    if (!m_controller) {
        return;
    }
    const int index = m_controller->FindParameter(id);
    // An unknown identifier, the wrong kind or an unchanged value leaves m_transitionDue alone, so
    // a settled animator stays settled. A trigger set twice before it is consumed counts once.
    if (index < 0 || m_controller->parameters[index].kind != kind || m_values[index] == value) {
        return;
    }
    m_values[index] = value;
    m_transitionDue = true;
}

void Animator::SetBool(int id, bool value) {
    SetParameter(id, value, AnimParameterKind::BOOL);
}

void Animator::SetTrigger(int id) {
    SetParameter(id, true, AnimParameterKind::TRIGGER);
}

void Animator::ResetTrigger(int id) {
    SetParameter(id, false, AnimParameterKind::TRIGGER);
}

bool Animator::GetBool(int id) const {
    const int index = m_controller ? m_controller->FindParameter(id) : -1;
    return index >= 0 && m_values[index];
}

// ---- State -----------------------------------------------------------------------------------

const std::string& Animator::stateName() const {
    return m_state >= 0 ? m_controller->states[m_state].name : NoState;
}

float Animator::nextChangeIn() const {
    if (settled()) {
        return std::numeric_limits<float>::infinity();
    }
    if (m_transitionDue) {
        return 0;
    }
    return std::max(0.0f, m_stillUntil - m_stateTime);
}

void Animator::Advance(float deltaTime) {
    if (!m_controller) {
        return;
    }
    if (m_state < 0) {
        Enter(m_controller->defaultState);
        return;
    }
    if (m_transitionDue && TakeTransition()) {
        return;  // the new state's first values are written; its time starts now
    }
    if (!m_playing) {
        return;
    }
    m_stateTime += deltaTime;
    if (m_stateTime < m_stillUntil) {
        return;
    }
    Apply();
}

bool Animator::ConditionsHold(const AnimTransition& transition) const {
    // An empty condition list holds as soon as it is tried.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimCondition& c) { return m_values[c.parameter] == c.value; });
}

bool Animator::ConsumesTrigger(const AnimTransition& transition) const {
    return std::any_of(
        transition.conditions.begin(), transition.conditions.end(), [&](const AnimCondition& c) {
            return m_controller->parameters[c.parameter].kind == AnimParameterKind::TRIGGER;
        });
}

bool Animator::TakeTransition() {
    // The current state's own transitions first, then those from any state.
    for (const int from : {m_state, -1}) {
        for (const AnimTransition& transition : m_controller->transitions) {
            if (transition.from != from || !ConditionsHold(transition)) {
                continue;
            }
            // Only a trigger starts the playing state again; a bool that still holds would
            // restart it every frame.
            if (from == -1 && transition.to == m_state && !ConsumesTrigger(transition)) {
                continue;
            }
            // Cleared before Enter, which makes a transition due again; a trigger left set could
            // fire twice. With Current set and Hide true, a transition testing both clears Current
            // and leaves Hide true.
            for (const AnimCondition& condition : transition.conditions) {
                if (m_controller->parameters[condition.parameter].kind ==
                    AnimParameterKind::TRIGGER) {
                    m_values[condition.parameter] = false;
                }
            }
            Enter(transition.to);
            return true;
        }
    }
    // Nothing holds now; only a parameter change can make a transition due again.
    m_transitionDue = false;
    return false;
}

// Takes one step only: a chain of states whose transitions already hold needs one Advance for
// each.
void Animator::Enter(int state) {
    m_state = state;
    m_stateTime = 0;
    m_stillUntil = 0;
    // A state's own transitions may already hold.
    m_transitionDue = true;
    Bind();
    m_playing = m_controller->states[state].clip != nullptr;
    if (m_playing) {
        Apply();
    }
}

// Looks targets up once per entry, so an object added below the animator later is found only when
// a state is next entered.
void Animator::Bind() {
    m_bindings.clear();
    const AnimationClip* clip = m_controller->states[m_state].clip.get();
    if (clip == nullptr) {
        return;
    }
    for (const AnimTrack& track : clip->tracks) {
        SceneObject* target = track.target.empty() ? &object() : object().Find(track.target);
        Binding binding;
        if (target == nullptr) {
            Log::Warning("The animation clip '" + clip->name + "' on '" + object().name() +
                         "' drives '" + track.target +
                         "', which is not below it; name an object below the animator");
        } else {
            binding.object = *target;
            if (Graphic* graphic = target->GetComponent<Graphic>()) {
                binding.graphic = *graphic;
            }
        }
        // Pushed even when empty, to keep binding i matched to track i in Apply.
        m_bindings.push_back(binding);
    }
}

// Needs a state with a clip, bindings made for it, and at least one key in each track, with keys
// in time order.
void Animator::Apply() {
    const AnimationClip& clip = *m_controller->states[m_state].clip;
    float time = m_stateTime;
    if (clip.loop) {
        // m_stateTime itself is not wrapped: 5.0 seconds into a 2.4 second loop, the clip time is
        // 0.2. A zero length would give NaN.
        time = std::fmod(m_stateTime, clip.length);
    } else if (m_stateTime >= clip.length) {
        time = clip.length;
        m_playing = false;  // the last values are written below and then held
    }
    // How long, in clip time, every track stays where it is now.
    float stillTo = clip.loop ? clip.length : std::numeric_limits<float>::infinity();
    // A loop's stillTo starts at its length, so the wrap back to the start is written even if no
    // track moves before it. Each track can only shorten it, including one whose target was not
    // found.
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        const Vec4 value = track.Evaluate(time);
        const auto& keys = track.keys;
        if (time < keys.front().time) {
            stillTo = std::min(stillTo, keys.front().time);
        } else if (time < keys.back().time) {
            std::size_t next = 1;
            // Ends because time is before the last key. With keys at 0, 1, 1 and 2 and time 1 it
            // stops at the key at 2, so the later of two equal keys starts the segment.
            while (keys[next].time <= time) {
                ++next;
            }
            const bool still = keys[next - 1].value == keys[next].value ||
                               keys[next - 1].easing == AnimEasing::HOLD ||
                               track.property == AnimProperty::ACTIVE;
            // A moving track brings stillTo down to time, which leaves no still span and makes the
            // next Advance write again.
            stillTo = std::min(stillTo, still ? keys[next].time : time);
        }

        SceneObject* target = m_bindings[i].object.get();
        if (target == nullptr) {
            continue;
        }
        ElementRect& rect = target->rect();
        switch (track.property) {
            case AnimProperty::SCALE:
                rect.setLocalScale({value.x, value.y, 1});
                break;
            case AnimProperty::ROTATION: {
                const Vec3 euler = rect.localEulerAngles();
                rect.setLocalEulerAngles({euler.x, euler.y, value.x});
                break;
            }
            case AnimProperty::POSITION:
                rect.setAnchoredPosition({value.x, value.y});
                break;
            case AnimProperty::COLOR:
                if (Graphic* graphic = m_bindings[i].graphic.get()) {
                    graphic->setColor(value);
                }
                break;
            case AnimProperty::ALPHA:
                if (Graphic* graphic = m_bindings[i].graphic.get()) {
                    // Keeps the other channels. With a COLOR track on the same graphic, the later
                    // track in the clip decides the alpha.
                    Color color = graphic->color();
                    color.a = value.x;
                    graphic->setColor(color);
                }
                break;
            case AnimProperty::ACTIVE:
                if (target->activeSelf() != (value.x > 0.5f)) {
                    target->SetActive(value.x > 0.5f);
                }
                break;
        }
    }
    // Converts the still span from clip time to state time: at state time 5.0 and clip time 0.2, a
    // next key at 0.9 gives 5.7.
    m_stillUntil = m_stateTime + std::max(0.0f, stillTo - time);
}

}  // namespace engine
