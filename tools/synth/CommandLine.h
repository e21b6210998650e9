// The synthesizer's command line, kept apart from main so that tests can run it: `tandora_synth
// OUTPUT_DIR` creates the directory if needed and writes the game's five sounds into it. The build
// runs it once per change of the tool; a designer can run it by hand to listen to the sounds.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace synth {

// Exit codes, as main returns them.
enum class Outcome : int { DONE = 0, IO_ERROR = 1, BAD_USE = 2 };

// `arguments` excludes the program's name. Errors are one line on `errors`; `--help` prints the
// usage on `output`.
Outcome RunCommandLine(std::span<const std::string_view> arguments, std::ostream& output,
                       std::ostream& errors);

}  // namespace synth
