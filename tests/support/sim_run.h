// Runs Zarnopicker-sim on a scenario and reads back what it did: its
// standard output and error, its exit status and its journal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "process.h"

namespace zptest {

// A scratch directory that is removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // Writes the bytes to a file in the directory and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path;
};

struct SimRun {
    int exitStatus = -1;
    int signal = 0;
    std::string out;
    std::string err;
    std::vector<std::string> journal;  // one entry per line, without newlines
    std::string scenario;              // as written, for failure messages

    // Everything above, for a failure message.
    std::string Describe() const;
};

// The path of the Zarnopicker-sim under test.
std::string SimPath();

// Runs Zarnopicker-sim with the arguments after its name; the journal line
// is added to the scenario. With input, standard input is a pipe that
// carries it (see RunProcess).
SimRun RunSim(const TempDir& dir, const std::string& scenario, const std::vector<std::string>& args,
              const std::optional<std::string>& input = std::nullopt);

// Runs it with the argument vector exactly as given, the program name
// included (so an empty vector passes no arguments at all).
SimRun RunSimWithArgv(const TempDir& dir, const std::string& scenario, const std::vector<std::string>& argv,
                      const std::optional<std::string>& input = std::nullopt);

// ---- Reading the journal.

bool IsNote(const std::string& line);                 // a "# " line of the simulated system
std::string CallName(const std::string& line);        // "OpenLibrary" of "OpenLibrary(...) -> ..."
std::string WithoutResult(const std::string& line);   // the call without its " -> result"
std::string Result(const std::string& line);          // the text after " -> ", or ""

// The calls of the journal named in names, in order, without results.
std::vector<std::string> CallsNamed(const std::vector<std::string>& journal, const std::vector<std::string>& names);

// The journal lines that begin with prefix.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& journal, const std::string& prefix);

// The value of a tag in a call's tag list, as journalled ("300", "\"Work\"",
// "object#3"), or "" when the tag is not there.
std::string TagValueText(const std::string& line, const std::string& tag);

// A quoted journal text decoded: "\"a\\nb\"" gives "a\nb".
std::string Unquote(const std::string& quoted);

// The NewObject call that creates an object of a class, or "".
std::string NewObjectOf(const std::vector<std::string>& journal, const std::string& className);

}  // namespace zptest
