// The start-up ladder and the release sequence: each failing rung prints
// its one line (or none) and releases exactly what came before it, in
// reverse order.
#include "scenario_fixture.h"

#include <map>
#include <ostream>

namespace zptest {
namespace {

// The journal's acquisitions and releases as short words, with each handle
// replaced by the library it belongs to, so that a release of the wrong
// handle shows. Runs of list-emptying and object disposal are one word.
std::vector<std::string> LadderWords(const std::vector<std::string>& journal)
{
    // Holds library and interface handles alike, so drops and closes are looked up the same way. A
    // handle that was never recorded yields an empty name, and the resulting "close " or "drop "
    // matches no expected word.
    std::map<std::string, std::string> owner;  // "library#2" -> "graphics"
    std::vector<std::string> words;
    auto add = [&](const std::string& word) {
        // Only neighbouring repeats of these two words merge, since their number depends on how
        // many entries and objects there were. Three RemHead calls in a row give one "empty list",
        // but a "dispose" between them keeps both. Any other word is kept each time, so a double
        // release shows.
        if (words.empty() || words.back() != word || (word != "empty list" && word != "dispose"))
            words.push_back(word);
    };
    // Cuts out the text between the opening bracket and the first comma or closing bracket:
    // "CloseLibrary(library#2)" gives "library#2".
    auto firstArgument = [](const std::string& call) {
        const auto open = call.find('(');
        const auto end = call.find_first_of(",)", open);
        return call.substr(open + 1, end - open - 1);
    };
    for (const auto& line : journal) {
        const std::string name = CallName(line);
        const std::string call = WithoutResult(line);
        const std::string result = Result(line);
        // Calls report failure as NULL or as 0. The suffix is added to acquisitions only; a
        // release gives the same word whatever it returned.
        const std::string failed = result == "NULL" || result == "0" ? " failed" : "";
        if (name == "OpenLibrary") {
            std::string library = Unquote(firstArgument(call));
            // Keeps the part before the first dot, so "graphics.library" becomes "graphics".
            library = library.substr(0, library.find('.'));
            owner[result] = library;
            add("open " + library + failed);
        } else if (name == "GetInterface") {
            const std::string library = owner[firstArgument(call)];
            // The interface's own handle is entered under its library, which lets DropInterface be
            // named from the handle alone.
            owner[result] = library;
            add("interface " + library + failed);
        } else if (name == "DropInterface") {
            add("drop " + owner[firstArgument(call)]);
        } else if (name == "CloseLibrary") {
            add("close " + owner[firstArgument(call)]);
        } else if (name == "OpenCatalog") {
            add("catalog" + failed);
        } else if (name == "CloseCatalog") {
            add("close catalog");
        } else if (name == "RegisterApplication") {
            add("register" + failed);
        } else if (name == "UnregisterApplication") {
            add("unregister");
        } else if (name == "AllocSysObjectTags") {
            // Ports and lists come from the same call, and only the object type in its arguments
            // tells them apart. FreeSysObject below is split the same way.
            add((call.find("ASOT_PORT") != std::string::npos ? "port" : "list") + failed);
        } else if (name == "FreeSysObject") {
            add(call.find("ASOT_PORT") != std::string::npos ? "free port" : "free list");
        } else if (name == "Open") {
            add("open file" + failed);
        } else if (name == "StripIntuiMessages") {
            add("strip");
        } else if (name == "DisposeObject") {
            add("dispose");
        } else if (name == "RemHead") {
            add("empty list");
        } else if (name == "ScreenToFront") {
            add("screen to front");
        }
    }
    // Calls without a branch above leave no word, so they can come and go without disturbing the
    // comparison.
    return words;
}

using Words = std::vector<std::string>;

// Joins the parts in the order given, so an expected sequence can mix shared stretches with words
// written out in place.
Words Concat(std::initializer_list<Words> parts)
{
    Words all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The positions matter, as LibrariesUpTo counts from the front: locale has 0 and 1, the catalog 2,
// graphics 3 and 4, intuition 5 and 6, application 7 and 8. The catalog fails here because a
// scenario has none unless it asks for one, and the start-up goes on without it.
const Words kLibraries{"open locale",      "interface locale",      "catalog failed",
                       "open graphics",    "interface graphics",    "open intuition",
                       "interface intuition", "open application", "interface application"};
// Two words for each library, the interface dropped before its library is closed, in the reverse
// of the opening order. Application starts at 0, intuition at 2, graphics at 4 and locale at 6.
// There is no "close catalog", which matches the failed catalog above.
const Words kReleaseLibraries{"drop application", "close application", "drop intuition", "close intuition",
                              "drop graphics",    "close graphics",    "drop locale",    "close locale"};

// The first count words of a start-up; count may be at most 9, the size of kLibraries.
// LibrariesUpTo(3) ends with the catalog, just before graphics is opened.
Words LibrariesUpTo(std::size_t count)
{
    return Words(kLibraries.begin(), kLibraries.begin() + static_cast<long>(count));
}

// The releases from index to the end, so a higher index means that fewer libraries had been
// opened. ReleaseLibrariesFrom(6) leaves just the drop and close of locale.
Words ReleaseLibrariesFrom(std::size_t index)
{
    return Words(kReleaseLibraries.begin() + static_cast<long>(index), kReleaseLibraries.end());
}

// One run and its whole expected outcome: the simulator's scenario lines, the exact output, and
// the complete word sequence from first acquisition to last release.
struct Rung {
    const char* name;
    std::string scenario;
    std::string out;
    Words words;
};

void PrintTo(const Rung& rung, std::ostream* out)
{
    *out << rung.name;
}

class Ladder : public ScenarioTest, public ::testing::WithParamInterface<Rung> {};

// The fault is set by the scenario alone; file and arguments are the same for each rung. A rung
// therefore differs from a normal run only in what its scenario lines change.
TEST_P(Ladder, FailingRungReleasesExactlyWhatCameBefore)
{
    const Rung& rung = GetParam();
    const SimRun run = Run(rung.scenario, {"fruit.txt", "TEXT"});
    EXPECT_EQ(run.out, rung.out) << run.Describe();
    EXPECT_CLEAN_END(run);
    // The whole sequence is compared, so a missing, extra, misplaced or wrongly matched release
    // fails even when the ledger ends clean.
    EXPECT_EQ(LadderWords(run.journal), rung.words) << run.Describe();
}

// Built from kLibraries during static initialisation, which follows the order of definition within
// a file, so it has to stay below that constant.
const Words kUpToPort = Concat({kLibraries, {"register", "port"}});
// The port was made after registering, so it is freed before unregistering. Rungs whose
// registration failed can't use this stretch, as they must show no "unregister".
const Words kFromFreePort = Concat({{"free port", "unregister"}, kReleaseLibraries});

// The rungs follow the start-up order. When the graphics interface fails, LibrariesUpTo(4) ends
// with "open graphics", then come the failure and "close graphics" with no drop, since no
// interface was had, and ReleaseLibrariesFrom(6) gives back locale. A first gadget that fails
// leaves nothing to dispose, while a later object failing does. An iconified window ends without
// "strip". With a catalog, the release list is split after its sixth word, so that "close catalog"
// comes before locale is dropped.
INSTANTIATE_TEST_SUITE_P(
    StartUp, Ladder,
    ::testing::Values(
        Rung{"LocaleLibraryMissing", "missing library locale.library\nwake close\n",
             "Zarnopicker ERROR: Can't open locale.library v52\n", {"open locale failed"}},
        Rung{"LocaleLibraryTooOld", "library locale.library 51\nwake close\n",
             "Zarnopicker ERROR: Can't open locale.library v52\n", {"open locale failed"}},
        Rung{"LocaleInterfaceMissing", "missing interface locale.library\nwake close\n",
             "Zarnopicker ERROR: Can't open locale main interface\n",
             {"open locale", "interface locale failed", "close locale"}},
        Rung{"GraphicsLibraryMissing", "missing library graphics.library\nwake close\n",
             "Zarnopicker ERROR: Can't open graphics.library v52\n",
             Concat({LibrariesUpTo(3), {"open graphics failed"}, ReleaseLibrariesFrom(6)})},
        Rung{"GraphicsLibraryMissingWithCatalog", "catalog\nmissing library graphics.library\nwake close\n",
             "Zarnopicker ERROR: Can't open graphics.library v52\n",
             {"open locale", "interface locale", "catalog", "open graphics failed", "close catalog", "drop locale",
              "close locale"}},
        Rung{"GraphicsInterfaceMissing", "fail interface graphics.library\nwake close\n",
             "Zarnopicker ERROR: Can't open graphics main interface\n",
             Concat({LibrariesUpTo(4), {"interface graphics failed", "close graphics"}, ReleaseLibrariesFrom(6)})},
        Rung{"IntuitionLibraryMissing", "fail library intuition.library\nwake close\n",
             "Zarnopicker ERROR: Can't open intuition.library v52\n",
             Concat({LibrariesUpTo(5), {"open intuition failed"}, ReleaseLibrariesFrom(4)})},
        Rung{"IntuitionInterfaceMissing", "missing interface intuition.library\nwake close\n",
             "Zarnopicker ERROR: Can't open intuition main interface\n",
             Concat({LibrariesUpTo(6), {"interface intuition failed", "close intuition"}, ReleaseLibrariesFrom(4)})},
        Rung{"ApplicationLibraryMissing", "missing library application.library\nwake close\n",
             "Zarnopicker ERROR: Can't open application.library\n",
             Concat({LibrariesUpTo(7), {"open application failed"}, ReleaseLibrariesFrom(2)})},
        Rung{"ApplicationInterfaceMissing", "fail interface application.library\nwake close\n",
             "Zarnopicker ERROR: Can't obtain main interface from application.library\n",
             Concat({LibrariesUpTo(8), {"interface application failed", "close application"}, ReleaseLibrariesFrom(2)})},
        Rung{"IconPortMissing", "fail port\nwake close\n", "Zarnopicker ERROR: Can't open a message port\n",
             Concat({kLibraries, {"register", "port failed", "unregister"}, kReleaseLibraries})},
        Rung{"IconPortMissingUnregistered", "fail register\nfail port\nwake close\n",
             "Zarnopicker ERROR: Can't open a message port\n",
             Concat({kLibraries, {"register failed", "port failed"}, kReleaseLibraries})},
        Rung{"FileMissing", "fail file fruit.txt\nwake close\n", "Zarnopicker ERROR: Can't open file fruit.txt\n",
             Concat({kUpToPort, {"open file failed"}, kFromFreePort})},
        Rung{"ListObjectMissing", "fail list\nwake close\n", "",
             Concat({kUpToPort, {"open file", "list failed"}, kFromFreePort})},
        Rung{"WindowDoesNotOpen", "fail open\nwake close\n", "Zarnopicker ERROR: Can't open main window\n",
             Concat({kUpToPort, {"open file", "list", "dispose", "empty list"}, kFromFreePort})},
        Rung{"ScreenMissing", "screen Other\nwake close\n", "Zarnopicker ERROR: Can't open main window\n",
             Concat({kUpToPort, {"open file", "list", "dispose", "empty list"}, kFromFreePort})},
        Rung{"FirstGadgetMissing", "fail object gadgets/listbrowser.gadget\nwake close\n",
             "Zarnopicker ERROR: Can't open main window\n",
             Concat({kUpToPort, {"open file", "list", "empty list"}, kFromFreePort})},
        Rung{"ButtonClassMissing", "missing class button.gadget\nwake close\n",
             "Zarnopicker ERROR: Can't open main window\n",
             Concat({kUpToPort, {"open file", "list", "dispose", "empty list"}, kFromFreePort})},
        Rung{"WindowObjectMissing", "fail object window.class\nwake close\n",
             "Zarnopicker ERROR: Can't open main window\n",
             Concat({kUpToPort, {"open file", "list", "dispose", "empty list"}, kFromFreePort})},
        Rung{"EventLoopEnds", "wake close\n", "",
             Concat({kUpToPort,
                     {"open file", "list", "screen to front", "strip", "dispose", "screen to front", "empty list"},
                     kFromFreePort})},
        Rung{"EventLoopEndsIconified", "wake iconify\nwake dock 100\n", "",
             Concat({kUpToPort,
                     {"open file", "list", "screen to front", "dispose", "screen to front", "empty list"},
                     kFromFreePort})},
        Rung{"EventLoopEndsWithCatalog", "catalog 5 \"Ende\"\nwake close\n", "",
             Concat({{"open locale", "interface locale", "catalog"},
                     Words(kLibraries.begin() + 3, kLibraries.end()),
                     {"register", "port", "open file", "list", "screen to front", "strip", "dispose",
                      "screen to front", "empty list", "free port", "unregister"},
                     Words(kReleaseLibraries.begin(), kReleaseLibraries.begin() + 6),
                     {"close catalog", "drop locale", "close locale"}})},
        Rung{"EventLoopEndsUnregistered", "fail register\nwake close\n", "",
             Concat({kLibraries,
                     {"register failed", "port", "open file", "list", "screen to front", "strip", "dispose",
                      "screen to front", "empty list", "free port"},
                     kReleaseLibraries})}),
    CaseName());

// A missing toolkit class stops the run before the program starts.
TEST_F(ScenarioTest, MissingToolkitClassStopsBeforeMain)
{
    // These classes are needed before the program runs at all. A missing button.gadget is
    // different: the program starts and reports it itself, as the ButtonClassMissing rung shows.
    for (const char* cls : {"window.class", "gadgets/layout.gadget", "gadgets/listbrowser.gadget", "requester.class"}) {
        const SimRun run = Run(std::string("missing class ") + cls + "\n", {});
        EXPECT_EQ(run.exitStatus, 20) << cls << "\n" << run.Describe();
        EXPECT_EQ(run.out, "") << cls;
        // The complaint goes to the error stream and must name the class, while the program's own
        // output stays empty.
        EXPECT_NE(run.err.find(cls), std::string::npos) << cls << "\n" << run.Describe();
    }
}

}  // namespace
}  // namespace zptest
