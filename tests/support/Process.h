// Runs one of the test programs (built next to the test binary) as a real process and
// collects its exit code and standard output.
#pragma once

#include <string>
#include <vector>

namespace test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

// The path of a test program built beside the tests.
std::string ProcPath(const std::string& name);
// Runs the program with the arguments (no shell) and waits for it. With `withErrors`, the
// output holds its standard error too.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         bool withErrors = false);

}  // namespace test
