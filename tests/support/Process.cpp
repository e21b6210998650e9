/*
 * Runs a program to its end and returns what it printed with its exit code. The output travels
 * through a pipe that is drained before the child is waited for; the other way round, a child
 * filling the pipe would block forever.
 */
#include "support/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace test {

std::string ProcPath(const std::string& name) {
    return std::string(TANDORA_PROC_DIR) + "/" + name;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         bool withErrors) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // execv finds the end of the arguments by this null.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (withErrors) {
            dup2(pipeEnds[1], STDERR_FILENO);
        }
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(program.c_str(), argv.data());
        // Reached only when execv failed; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(pipeEnds[1]);
    ProcessResult result;
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace test
