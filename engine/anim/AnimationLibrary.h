// The clips and state machines of the game, read from one content file at start-up, before any
// scene is assembled. The file is JSON:
//
//   { "clips": { "<clip>": { "loop": true, "length": 2.4,
//                            "tracks": [ { "target": "Dot", "property": "scale",
//                                          "keys": [ { "t": 0, "value": [1, 1],
//                                                      "ease": "easeInOut" }, ... ] } ] } },
//     "machines": { "<machine>": { "parameters": { "Hide": "bool", "Current": "trigger" },
//                                  "default": "<state>",
//                                  "states": { "<state>": { "clip": "<clip>" } },
//                                  "transitions": [ { "from": "*", "to": "<state>",
//                                                     "when": [ { "trigger": "Current" },
//                                                               { "bool": "Hide", "is": true } ]
//                                                   } ] } } }
//
// "length" may be left out (the last key's time); "ease" defaults to "linear"; a state's
// "clip" may be left out. Load checks every rule the animators rely on and throws one
// AnimationDataError naming the file, the clip or machine and the field of the first broken
// one, so a designer's mistake never reaches a child.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// "<file>: clip <name>: <field>: <broken rule>" (or "machine <name>").
class AnimationDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimationLibrary {
public:
    static AnimationLibrary Load(const std::filesystem::path& file);
    // `fileName` only names the source in messages.
    static AnimationLibrary Parse(const std::string& text, const std::string& fileName);

    // Empty when there is none of that name.
    std::shared_ptr<const AnimationClip> clip(const std::string& name) const;
    std::shared_ptr<const AnimatorController> machine(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>> m_clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> m_machines;
};

}  // namespace engine
