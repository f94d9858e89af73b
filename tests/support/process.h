// Runs a program as a child process and collects what it wrote.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zptest {

struct ProcessResult {
    int exitStatus = -1;  // the exit status, or -1 when the child was killed
    int signal = 0;       // the signal that killed it, or 0
    std::string out;      // standard output, byte for byte
    std::string err;      // standard error
};

// Runs path with exactly the argument vector given (which may be empty, so
// that not even a program name is passed) and the environment given.
// Standard input is /dev/null, or with input a pipe that carries those
// bytes and is then closed; standard output and error are captured through
// files in scratchDir, which is also the child's working directory.
ProcessResult RunProcess(const std::string& path, const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, const std::string& scratchDir,
                         const std::optional<std::string>& input = std::nullopt);

std::string ReadFile(const std::string& path);

}  // namespace zptest
