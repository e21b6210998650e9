/*
 * Reads a JSON text of animation clips and state machines into an AnimationLibrary, checking every
 * value it takes on the way. Load fetches the text and Parse walks it from the top down, through
 * one function for each level: clip, track and key, or machine. Each passes down the path of the
 * field it is reading, so that the first fault found ends the whole read with an
 * AnimationDataError naming the exact place. Clips are read before machines, because the states of
 * a machine look up their clips by name and share them.
 */
#include "engine/anim/AnimationLibrary.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/ContentText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Where a check is: the file, then the clip or machine. Fail throws the one message.
class Where {
public:
    Where(std::string file, std::string owner)
        : m_file(std::move(file)), m_owner(std::move(owner)) {}

    // Joins the parts that are not empty, as in "moves.json: clip walk: tracks[0].keys[1].t: must
    // come after the key before it". It never returns, and the checks below rely on that: they go
    // on to use the value right after the call without a branch of their own.
    [[noreturn]] void Fail(const std::string& field, const std::string& rule) const {
        std::string message = m_file;
        if (!m_owner.empty()) {
            message += ": " + m_owner;
        }
        if (!field.empty()) {
            message += ": " + field;
        }
        throw AnimationDataError(message + ": " + rule);
    }

private:
    std::string m_file;
    std::string m_owner;
};

std::string Indexed(const std::string& field, std::size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

// The pointer leads into `object` and lasts only as long as that does. A key that is present with
// the value null is still found, so it goes on to the type check of the caller and is refused
// there.
const Json* Optional(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// `key` is what gets looked up; `field` is the full path from the clip or machine, used only in
// the message.
const Json& Required(const Json& object, const char* key, const std::string& field,
                     const Where& where) {
    const Json* value = Optional(object, key);
    if (value == nullptr) {
        where.Fail(field, "missing");
    }
    return *value;
}

// A finite number that fits a float.
float Number(const Json& value, const std::string& field, const Where& where) {
    if (!value.is_number()) {
        where.Fail(field, "must be a number");
    }
    const double number = value.get<double>();
    // Checked as a double, before narrowing: 1e30 is well below the largest float (about 3.4e38),
    // so the cast below cannot overflow.
    if (!std::isfinite(number) || std::fabs(number) > 1e30) {
        where.Fail(field, "must be a number of sensible size");
    }
    return static_cast<float>(number);
}

// Hands back the reference it was given, so a check can wrap a lookup in one expression or stand
// alone as a statement.
const Json& ObjectOf(const Json& value, const std::string& field, const Where& where) {
    if (!value.is_object()) {
        where.Fail(field, "must be an object");
    }
    return value;
}

const Json& ArrayOf(const Json& value, const std::string& field, const Where& where) {
    if (!value.is_array()) {
        where.Fail(field, "must be an array");
    }
    return value;
}

std::string TextOf(const Json& value, const std::string& field, const Where& where) {
    if (!value.is_string()) {
        where.Fail(field, "must be a text");
    }
    return value.get<std::string>();
}

// The property must be known before its keys are read, since it decides how many numbers "value"
// holds. Components beyond that count stay 0.
AnimKey ParseKey(const Json& json, AnimProperty property, const std::string& field,
                 const Where& where) {
    ObjectOf(json, field, where);
    AnimKey key;
    key.time = Number(Required(json, "t", field + ".t", where), field + ".t", where);
    if (key.time < 0) {
        where.Fail(field + ".t", "must not be negative");
    }
    const int count = AnimationClip::ValueCount(property);
    const Json& value = Required(json, "value", field + ".value", where);
    // A property of one value takes a bare number or an array of one: 0.5 and [0.5] both serve for
    // alpha. For scale, 0.5 is refused and [0.5, 0.5] is taken.
    if (count == 1 && value.is_number()) {
        key.value.x = Number(value, field + ".value", where);
    } else if (value.is_array() && static_cast<int>(value.size()) == count) {
        for (int i = 0; i < count; ++i) {
            key.value[i] = Number(value[i], Indexed(field + ".value", i), where);
        }
    } else {
        where.Fail(field + ".value",
                   "must be " + (count == 1 ? std::string("one number")
                                            : "an array of " + std::to_string(count) + " numbers"));
    }
    // Without "ease" the key keeps the LINEAR it was made with.
    if (const Json* ease = Optional(json, "ease")) {
        if (!AnimationClip::ParseEasing(TextOf(*ease, field + ".ease", where), key.easing)) {
            where.Fail(field + ".ease",
                       "unknown easing; use linear, easeIn, easeOut, easeInOut or hold");
        }
    }
    return key;
}

AnimTrack ParseTrack(const Json& json, const std::string& field, const Where& where) {
    ObjectOf(json, field, where);
    AnimTrack track;
    // Without "target" the path stays empty, which means the animator's own object.
    if (const Json* target = Optional(json, "target")) {
        track.target = TextOf(*target, field + ".target", where);
    }
    const std::string property =
        TextOf(Required(json, "property", field + ".property", where), field + ".property", where);
    if (!AnimationClip::ParseProperty(property, track.property)) {
        where.Fail(field + ".property",
                   "unknown property \"" + property +
                       "\"; use scale, rotation, position, color, alpha or active");
    }
    const Json& keys =
        ArrayOf(Required(json, "keys", field + ".keys", where), field + ".keys", where);
    // ParseClip takes the last key of every track without looking whether there is one, so an
    // empty list has to stop here.
    if (keys.empty()) {
        where.Fail(field + ".keys", "needs at least one key");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string keyField = Indexed(field + ".keys", i);
        track.keys.push_back(ParseKey(keys[i], track.property, keyField, where));
        // Compares the times as floats, after narrowing, so two that differ in the text but round
        // to the same float are refused as well. AnimTrack::Evaluate divides by the gap between
        // neighbouring keys and needs it above zero.
        if (i > 0 && !(track.keys[i].time > track.keys[i - 1].time)) {
            where.Fail(keyField + ".t", "must come after the key before it");
        }
    }
    return track;
}

std::shared_ptr<const AnimationClip> ParseClip(const std::string& name, const Json& json,
                                               const std::string& file) {
    const Where where(file, "clip " + name);
    ObjectOf(json, "", where);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (const Json* loop = Optional(json, "loop")) {
        if (!loop->is_boolean()) {
            where.Fail("loop", "must be true or false");
        }
        clip->loop = loop->get<bool>();
    }
    const Json& tracks = ArrayOf(Required(json, "tracks", "tracks", where), "tracks", where);
    float lastKey = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        clip->tracks.push_back(ParseTrack(tracks[i], Indexed("tracks", i), where));
        lastKey = std::max(lastKey, clip->tracks.back().keys.back().time);
    }
    // The clip lasts until the latest key of all its tracks unless "length" says more. With tracks
    // ending at 0.4 and 1.2 the length is 1.2; a "length" of 2 is taken, one of 1 is refused. As
    // no key time is negative, this refuses a negative length too.
    clip->length = lastKey;
    if (const Json* length = Optional(json, "length")) {
        clip->length = Number(*length, "length", where);
        if (clip->length < lastKey) {
            where.Fail("length", "must not end before the clip's last key");
        }
    }
    // Catches a looping clip with no tracks, or with keys at 0 only, that gives no "length" of its
    // own: its length comes out as 0.
    if (clip->loop && !(clip->length > 0)) {
        where.Fail("length", "a looping clip must last longer than 0 seconds");
    }
    return clip;
}

// Conditions and transitions refer to parameters and states by index, so the order is fixed:
// parameters first, then all states, then the default state and the transitions that point at
// them.
std::shared_ptr<const AnimatorController> ParseMachine(
    const std::string& name, const Json& json, const std::string& file,
    const std::map<std::string, std::shared_ptr<const AnimationClip>>& clips) {
    const Where where(file, "machine " + name);
    ObjectOf(json, "", where);
    auto machine = std::make_shared<AnimatorController>();
    machine->name = name;

    if (const Json* parameters = Optional(json, "parameters")) {
        for (const auto& [parameterName, kind] :
             ObjectOf(*parameters, "parameters", where).items()) {
            const std::string field = "parameters." + parameterName;
            const std::string kindText = TextOf(kind, field, where);
            AnimParameter parameter{parameterName, Animator::StringToHash(parameterName),
                                    AnimParameterKind::BOOL, false};
            if (kindText == "trigger") {
                parameter.kind = AnimParameterKind::TRIGGER;
            } else if (kindText != "bool") {
                where.Fail(field, "must be \"bool\" or \"trigger\"");
            }
            // Names within one JSON object differ, so a match here means that two names hash to
            // the same identifier. Conditions find their parameter by that identifier and could
            // not tell the two apart.
            if (machine->FindParameter(parameter.id) >= 0) {
                where.Fail(field, "its identifier is the same as another parameter's; rename it");
            }
            machine->parameters.push_back(std::move(parameter));
        }
    }

    const Json& states = ObjectOf(Required(json, "states", "states", where), "states", where);
    if (states.empty()) {
        where.Fail("states", "needs at least one state");
    }
    for (const auto& [stateName, state] : states.items()) {
        const std::string field = "states." + stateName;
        ObjectOf(state, field, where);
        // A state may go without a clip; its pointer then stays null, and whoever plays the state
        // has to allow for that.
        AnimState entry{stateName, nullptr};
        if (const Json* clipName = Optional(state, "clip")) {
            const std::string clipText = TextOf(*clipName, field + ".clip", where);
            const auto found = clips.find(clipText);
            if (found == clips.end()) {
                where.Fail(field + ".clip", "no clip is called \"" + clipText + "\"");
            }
            entry.clip = found->second;
        }
        // The JSON library hands out the members of an object sorted by name, so states are stored
        // in that order and not as written: "walk" before "idle" in the file still puts idle
        // first.
        machine->states.push_back(std::move(entry));
    }

    // Turns a state's name into its index, with -1 standing for any state. Only "from" allows the
    // "*" for that; elsewhere "*" is looked up like any other name.
    const auto stateIndex = [&](const Json& value, const std::string& field, bool anyAllowed) {
        const std::string text = TextOf(value, field, where);
        if (anyAllowed && text == "*") {
            return -1;
        }
        const int index = machine->FindState(text);
        if (index < 0) {
            where.Fail(field, "no state is called \"" + text + "\"");
        }
        return index;
    };
    machine->defaultState =
        stateIndex(Required(json, "default", "default", where), "default", false);

    if (const Json* transitions = Optional(json, "transitions")) {
        ArrayOf(*transitions, "transitions", where);
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const std::string field = Indexed("transitions", i);
            const Json& json_ = ObjectOf((*transitions)[i], field, where);
            AnimTransition transition;
            transition.from =
                stateIndex(Required(json_, "from", field + ".from", where), field + ".from", true);
            transition.to =
                stateIndex(Required(json_, "to", field + ".to", where), field + ".to", false);
            const Json& when =
                ArrayOf(Required(json_, "when", field + ".when", where), field + ".when", where);
            // Every transition that leaves here therefore has a condition to wait for.
            if (when.empty()) {
                where.Fail(field + ".when", "needs at least one condition");
            }
            for (std::size_t c = 0; c < when.size(); ++c) {
                const std::string conditionField = Indexed(field + ".when", c);
                const Json& condition = ObjectOf(when[c], conditionField, where);
                // The presence of "trigger" decides the kind; if "bool" is there as well, it is
                // not read.
                const bool isTrigger = Optional(condition, "trigger") != nullptr;
                const char* kindKey = isTrigger ? "trigger" : "bool";
                const std::string parameterName =
                    TextOf(Required(condition, kindKey, conditionField + "." + kindKey, where),
                           conditionField + "." + kindKey, where);
                const int parameter = machine->FindParameter(Animator::StringToHash(parameterName));
                const AnimParameterKind wanted =
                    isTrigger ? AnimParameterKind::TRIGGER : AnimParameterKind::BOOL;
                // The index is tested first, since -1 must not reach the array. The kind has to
                // agree too: a bool parameter named under "trigger" is refused.
                if (parameter < 0 || machine->parameters[parameter].kind != wanted) {
                    where.Fail(conditionField + "." + kindKey, "\"" + parameterName +
                                                                   "\" is not a " + kindKey +
                                                                   " parameter of this machine");
                }
                // A trigger's condition keeps this true and ignores any "is"; a bool's has to say
                // which value it waits for.
                AnimCondition entry{parameter, true};
                if (!isTrigger) {
                    const Json& is = Required(condition, "is", conditionField + ".is", where);
                    if (!is.is_boolean()) {
                        where.Fail(conditionField + ".is", "must be true or false");
                    }
                    entry.value = is.get<bool>();
                }
                transition.conditions.push_back(entry);
            }
            machine->transitions.push_back(std::move(transition));
        }
    }
    return machine;
}

}  // namespace

// Messages carry the file's name without its folders. An empty file opens well and yields an empty
// text, which Parse then refuses as invalid JSON.
AnimationLibrary AnimationLibrary::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AnimationDataError(file.filename().string() +
                                 ": cannot be read; the game's content folder is incomplete");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.filename().string());
}

AnimationLibrary AnimationLibrary::Parse(const std::string& text, const std::string& fileName) {
    const Where where(fileName, "");
    Json json;
    // Only the parsing itself is guarded, so that a syntax error comes out as the same exception
    // type as a broken rule.
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        where.Fail("", "not valid JSON: " + ContentText::JsonError(error));
    }
    ObjectOf(json, "", where);
    // Filled locally and returned only when everything has passed, so a fault in any clip or
    // machine leaves the caller with no half-read library. Both sections may be missing: "{}"
    // gives an empty one.
    AnimationLibrary library;
    if (const Json* clips = Optional(json, "clips")) {
        for (const auto& [name, clip] : ObjectOf(*clips, "clips", where).items()) {
            library.m_clips[name] = ParseClip(name, clip, fileName);
        }
    }
    if (const Json* machines = Optional(json, "machines")) {
        for (const auto& [name, machine] : ObjectOf(*machines, "machines", where).items()) {
            library.m_machines[name] = ParseMachine(name, machine, fileName, library.m_clips);
        }
    }
    return library;
}

// Null when no clip has this name. The caller shares ownership, so a clip it holds outlives the
// library.
std::shared_ptr<const AnimationClip> AnimationLibrary::clip(const std::string& name) const {
    const auto found = m_clips.find(name);
    return found == m_clips.end() ? nullptr : found->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::machine(const std::string& name) const {
    const auto found = m_machines.find(name);
    return found == m_machines.end() ? nullptr : found->second;
}

}  // namespace engine
