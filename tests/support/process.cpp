/*
 * Starts a program with posix_spawn, feeds it optional input, waits for it and returns its exit
 * status or signal with its output. Output goes to files and not to pipes, so the parent can write
 * all the input first and wait afterwards without having to drain anything. The files are read
 * back only once the child has been reaped.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zptest {

namespace {

// The pointers lead into the given strings, which must stay alive and unchanged while the array is
// used. An empty list gives a lone null, which is how a child is started without even a program
// name.
std::vector<char*> PointerVector(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Writes the bytes into the pipe and closes it. A child that ends without
// reading them all must not take the test down with SIGPIPE: the signal is
// held for the writes and a pending one is taken back before it is let go.
void Feed(int pipe, const std::string& bytes)
{
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(pipe, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    ::close(pipe);
    // A zero timeout makes sigtimedwait a poll: with no signal pending it fails at once and the
    // loop ends.
    const timespec noWait{};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

// A file that cannot be opened gives an empty string and no error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

ProcessResult RunProcess(const std::string& path, const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, const std::string& scratchDir,
                         const std::optional<std::string>& input)
{
    const std::string outPath = scratchDir + "/stdout";
    const std::string errPath = scratchDir + "/stderr";

    int inputPipe[2] = {-1, -1};
    // Close-on-exec keeps the original pipe ends out of the child, while the copy made by dup2
    // stays open. If the child inherited the write end, it would never see the end of its input.
    if (input && ::pipe2(inputPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe: " + std::string(std::strerror(errno)));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input)
        posix_spawn_file_actions_adddup2(&actions, inputPipe[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in order, so the change of directory must follow the opens, or a relative
    // scratchDir would be resolved from inside itself. A relative program path is looked up from
    // the new directory.
    posix_spawn_file_actions_addchdir_np(&actions, scratchDir.c_str());

    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    std::vector<char*> argPointers = PointerVector(args);
    std::vector<char*> envPointers = PointerVector(env);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its read end before feeding, so that writing to a child that has gone fails
    // instead of blocking on a full pipe.
    if (input) {
        ::close(inputPipe[0]);
        if (spawned == 0)
            Feed(inputPipe[1], *input);
        else
            ::close(inputPipe[1]);
    }
    if (spawned != 0)
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(spawned));

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed: " + std::string(std::strerror(errno)));
    }

    ProcessResult result;
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

}  // namespace zptest
