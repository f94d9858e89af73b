/*
 * Runs the simulator on a scenario and takes the resulting journal apart for the tests. RunSim
 * puts a program name before the arguments and passes them to RunSimWithArgv, which writes the
 * scenario file, starts the child with a reduced environment and reads the journal back as lines.
 * The other journal functions work on those lines as plain text: they cut a call from its result,
 * select calls by name, and find a tag's value or the creation of an object of a given class. The
 * search for the result arrow and for tags skips over quoted strings.
 */
#include "sim_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zptest {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An unset TMPDIR and an empty one both fall back to /tmp.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zarnopicker-test.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory");
    path = pattern;
}

TempDir::~TempDir()
{
    // The overload with an error code is needed because an exception leaving a destructor would
    // terminate the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::string file = path + "/" + name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open already leaves the stream in a failed state and the write then does nothing,
    // so this one check covers both.
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}

std::string SimRun::Describe() const
{
    std::ostringstream text;
    text << "exit status " << exitStatus;
    if (signal != 0)
        text << ", killed by signal " << signal;
    // The scenario needs no line break after it, as RunSimWithArgv makes sure that it ends with
    // one.
    text << "\n--- scenario\n" << scenario << "--- stdout\n" << out << "--- stderr\n" << err << "--- journal\n";
    for (const auto& line : journal)
        text << line << '\n';
    return text.str();
}

std::string SimPath()
{
    return ZP_SIM_PATH;
}

namespace {

// The child keeps the sanitizer settings and the search path of the test,
// and nothing else of its environment, so that runs are reproducible.
std::vector<std::string> ChildEnvironment(const std::string& scenarioPath)
{
    std::vector<std::string> env;
    // The equals sign belongs to each prefix, so a variable whose name merely begins with PATH is
    // not passed on.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (variable.starts_with("PATH=") || variable.starts_with("ASAN_OPTIONS=") ||
            variable.starts_with("UBSAN_OPTIONS=") || variable.starts_with("LSAN_OPTIONS="))
            env.push_back(variable);
    }
    env.push_back("ZARNOPICKER_SCENARIO=" + scenarioPath);
    return env;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

SimRun RunSimWithArgv(const TempDir& dir, const std::string& scenario, const std::vector<std::string>& argv,
                      const std::optional<std::string>& input)
{
    const std::string journalPath = dir.Path() + "/journal";
    // A directory may be used for several runs. Without this, a child that ends before it opens
    // its journal would appear to have written the lines of the run before.
    std::filesystem::remove(journalPath);
    SimRun run;
    run.scenario = "journal \"" + journalPath + "\"\n" + scenario;
    // An empty scenario passes this check already, because the journal line in front ends with a
    // line break.
    if (!run.scenario.ends_with('\n'))
        run.scenario += '\n';
    const std::string scenarioPath = dir.Write("scenario", run.scenario);

    const ProcessResult result = RunProcess(SimPath(), argv, ChildEnvironment(scenarioPath), dir.Path(), input);
    run.exitStatus = result.exitStatus;
    run.signal = result.signal;
    run.out = result.out;
    run.err = result.err;
    run.journal = Lines(ReadFile(journalPath));
    return run;
}

SimRun RunSim(const TempDir& dir, const std::string& scenario, const std::vector<std::string>& args,
              const std::optional<std::string>& input)
{
    std::vector<std::string> argv{"Zarnopicker"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunSimWithArgv(dir, scenario, argv, input);
}

bool IsNote(const std::string& line)
{
    return line.starts_with("# ");
}

// Cuts at the first parenthesis, so a line beginning "NewObject(" gives "NewObject". A note gives
// an empty name, and a line without a parenthesis is returned whole.
std::string CallName(const std::string& line)
{
    if (IsNote(line))
        return "";
    const auto paren = line.find('(');
    return paren == std::string::npos ? line : line.substr(0, paren);
}

namespace {

// The position of the " -> " that ends the call's arguments: the first one
// outside quotes.
std::string::size_type ResultArrow(const std::string& line)
{
    // For the line Open("a -> b") -> 5 the arrow at index 7 is inside quotes and is passed over,
    // and the result is 14. A backslash inside quotes takes the next character with it, so an
    // escaped quote does not end the string.
    bool quoted = false;
    for (std::string::size_type i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && line.compare(i, 4, " -> ") == 0) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

std::string WithoutResult(const std::string& line)
{
    const auto arrow = ResultArrow(line);
    return arrow == std::string::npos ? line : line.substr(0, arrow);
}

std::string Result(const std::string& line)
{
    const auto arrow = ResultArrow(line);
    // The arrow with its two spaces is four characters long. An empty return means that there is
    // no arrow or that nothing follows it.
    return arrow == std::string::npos ? "" : line.substr(arrow + 4);
}

std::vector<std::string> CallsNamed(const std::vector<std::string>& journal, const std::vector<std::string>& names)
{
    std::vector<std::string> calls;
    for (const auto& line : journal) {
        const std::string name = CallName(line);
        for (const auto& wanted : names) {
            if (name == wanted) {
                calls.push_back(WithoutResult(line));
                // Stopping at the first match keeps a call from being listed twice when names
                // holds a duplicate.
                break;
            }
        }
    }
    return calls;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& journal, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const auto& line : journal) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

// Returns the text of the first tag with this name, still quoted if it is a string, or an empty
// text if there is none. In Set({Name: "a, b", Size: 30}) the tag Name gives "a, b" with its
// quotes, since the comma inside them does not count, and Size gives 30.
std::string TagValueText(const std::string& line, const std::string& tag)
{
    const std::string call = WithoutResult(line);
    const std::string key = tag + ": ";
    bool quoted = false;
    for (std::string::size_type i = 0; i < call.size(); ++i) {
        const char c = call[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            continue;
        }
        // A tag has to follow an opening brace or a space, so looking for Width does not hit the
        // end of MinWidth. The test for i > 0 keeps the look back inside the string.
        const bool atStart = i > 0 && (call[i - 1] == '{' || call[i - 1] == ' ');
        if (!atStart || call.compare(i, key.size(), key) != 0)
            continue;
        // The value ends at the first comma or closing brace outside quotes
        // and outside any nested [...] or {...}.
        std::string::size_type end = i + key.size();
        bool inValue = false;
        // Counts open brackets and braces within the value. For {Box: [1, 2], Next: 3} the first
        // comma is met at depth 1 and skipped, the bracket brings the depth back to 0, and the
        // second comma ends the value as [1, 2]. A closing brace at depth 0 belongs to the
        // enclosing list and ends the value too.
        int depth = 0;
        for (; end < call.size(); ++end) {
            const char v = call[end];
            if (inValue) {
                if (v == '\\')
                    ++end;
                else if (v == '"')
                    inValue = false;
            } else if (v == '"') {
                inValue = true;
            } else if (v == '[' || v == '{') {
                ++depth;
            } else if ((v == ']' || v == '}') && depth > 0) {
                --depth;
            } else if (depth == 0 && (v == ',' || v == '}')) {
                break;
            }
        }
        return call.substr(i + key.size(), end - (i + key.size()));
    }
    return "";
}

// Throws unless the text has both its outer quotes. An escape that is not listed stands for its
// own second character, which covers the escaped quote and the escaped backslash.
std::string Unquote(const std::string& quoted)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        throw std::runtime_error("not a quoted text: " + quoted);
    std::string text;
    for (std::string::size_type i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c != '\\') {
            text += c;
            continue;
        }
        c = quoted[++i];
        switch (c) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '0': text += '\0'; break;
        case 'x': {
            // Takes two hexadecimal digits, so \x41 becomes A. The index then moves to the second
            // digit and the loop's own step goes past it.
            text += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        }
        default: text += c; break;
        }
    }
    return text;
}

// Returns the first matching NewObject line with its result, or an empty text. The journal is read
// in order, so a handle is known only if its getter was journalled before the object was made, and
// a handle returned again takes the newer class.
std::string NewObjectOf(const std::vector<std::string>& journal, const std::string& className)
{
    // Classes are journalled as handles; the call that returned a handle
    // says which class it is.
    const std::map<std::string, std::string> getters{{"WINDOW_GetClass", "window.class"},
                                                     {"LAYOUT_GetClass", "gadgets/layout.gadget"},
                                                     {"LISTBROWSER_GetClass", "gadgets/listbrowser.gadget"},
                                                     {"REQUESTER_GetClass", "requester.class"}};
    std::map<std::string, std::string> classOf;
    for (const auto& line : journal) {
        const std::string name = CallName(line);
        if (const auto getter = getters.find(name); getter != getters.end()) {
            classOf[Result(line)] = getter->second;
            continue;
        }
        if (name != "NewObject")
            continue;
        const std::string call = WithoutResult(line);
        const auto open = call.find('(');
        const auto comma = call.find(", ", open);
        const std::string cls = call.substr(open + 1, comma - open - 1);
        const std::string publicName = call.substr(comma + 2, call.find(", ", comma + 2) - comma - 2);
        // The first argument is the class handle and the second the public name. NULL as the
        // handle means that the class was given by name, as in NewObject(NULL, "window.class",
        // ...), so the quoted name is used. An unknown handle yields an empty name, which matches
        // no real class.
        const std::string named = cls == "NULL" ? Unquote(publicName) : classOf[cls];
        if (named == className)
            return line;
    }
    return "";
}

}  // namespace zptest
