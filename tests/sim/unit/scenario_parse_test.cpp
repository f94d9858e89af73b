/*
 * Checks how scenario text becomes the Scenario structure, and what error a faulty text gives.
 * Valid texts go through Parsed, which reports a parse error and hands back the structure for
 * comparison; single events go through OnlyEvent, which wraps them in a wake line and unpacks the
 * resulting variant. The tests move from whole-system directives to faults, then to events and
 * their grouping into wakes. The last one calls the parser directly, since there a missing
 * scenario is the expected result.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/intuition.h"
#include "platform/sim/scenario.h"

namespace zp::sim {
namespace {

Scenario Parsed(const std::string& text) {
    ParseResult result = ParseScenario(text);
    EXPECT_TRUE(result.scenario) << result.error;
    // On a parse error the caller gets a default Scenario, so its own checks still run and fail on
    // their values instead of reading an empty optional.
    return result.scenario ? *result.scenario : Scenario{};
}

// The single event of a one-line scenario "wake <event>".
EventAction OnlyEvent(const std::string& event) {
    Scenario scenario = Parsed("wake " + event);
    EXPECT_EQ(scenario.timeline.size(), 1u);
    // CloseEvent is a stand-by for a wake without exactly one event. A caller that expects another
    // type then fails on the variant instead of indexing an empty list.
    if (scenario.timeline.empty() || scenario.timeline[0].events.size() != 1) return CloseEvent{};
    return scenario.timeline[0].events[0].action;
}

// These are the values that a scenario relies on when it leaves a directive out, so changing a
// default changes every such scenario.
TEST(ScenarioParse, EmptyTextIsTheDefaultSystem) {
    Scenario scenario = Parsed("");
    EXPECT_EQ(scenario.screens, std::vector<std::string>{"Workbench"});
    EXPECT_EQ(scenario.frontScreen, 0u);
    EXPECT_FALSE(scenario.journalPath);
    EXPECT_FALSE(scenario.hasCatalog);
    EXPECT_EQ(scenario.appID, 1u);
    EXPECT_TRUE(scenario.registrationHasPort);
    EXPECT_TRUE(scenario.faults.empty());
    EXPECT_TRUE(scenario.timeline.empty());
}

TEST(ScenarioParse, SystemDirectives) {
    // The path keeps its space because it is quoted, and the text from the # on is dropped as a
    // comment.
    Scenario scenario = Parsed(
        "journal \"/tmp/a b.journal\"   # where it goes\n"
        "screen Workbench\n"
        "screen \"Second Screen\" front\n"
        "library intuition.library 51\n"
        "missing library graphics.library\n"
        "missing interface application.library\n"
        "missing class requester.class\n"
        "catalog 10 \"Verfasser\"\n"
        "catalog 0x0B \"Fassung:\"\n"
        "appid 0x10\n"
        "registration without-port\n"
        "queued dock 100\n"
        "queued dock 104\n");
    EXPECT_EQ(scenario.journalPath, "/tmp/a b.journal");
    // The explicit Workbench line does not double the default one: the first screen line starts a
    // new list.
    EXPECT_EQ(scenario.screens, (std::vector<std::string>{"Workbench", "Second Screen"}));
    // The index counts in order of declaration, so the second screen, marked front, is 1.
    EXPECT_EQ(scenario.frontScreen, 1u);
    EXPECT_EQ(scenario.libraryVersions.at("intuition.library"), 51u);
    EXPECT_TRUE(scenario.missingLibraries.contains("graphics.library"));
    EXPECT_TRUE(scenario.missingInterfaces.contains("application.library"));
    EXPECT_TRUE(scenario.missingClasses.contains("requester.class"));
    EXPECT_TRUE(scenario.hasCatalog);
    // Text numbers may be decimal or hexadecimal: 0x0B is stored under 11.
    EXPECT_EQ(scenario.catalogTexts, (std::map<long, std::string>{{10, "Verfasser"}, {11, "Fassung:"}}));
    EXPECT_EQ(scenario.appID, 16u);
    EXPECT_FALSE(scenario.registrationHasPort);
    // Repeated queued lines add up, in the order written.
    EXPECT_EQ(scenario.queuedDock, (std::vector<ULONG>{100, 104}));
}

TEST(ScenarioParse, ScreensReplaceTheDefaultAndTheFirstIsInFront) {
    Scenario scenario = Parsed("screen Alpha\nscreen Beta\n");
    EXPECT_EQ(scenario.screens, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(scenario.frontScreen, 0u);
}

TEST(ScenarioParse, ScreensMayGiveTheirSizeBeforeOrAfterFront) {
    Scenario scenario = Parsed("screen Alpha 640x480\nscreen Beta front 90x60\nscreen Gamma\n");
    EXPECT_EQ(scenario.frontScreen, 1u);
    using Sizes = std::map<std::string, std::pair<long, long>, std::less<>>;
    // Gamma gives no size and so has no entry in the map, which lets a reader tell an unset size
    // from a given one.
    EXPECT_EQ(scenario.screenSizes, (Sizes{{"Alpha", {640, 480}}, {"Beta", {90, 60}}}));
}

TEST(ScenarioParse, CatalogAloneExistsWithoutTexts) {
    Scenario scenario = Parsed("catalog\n");
    // A bare directive makes the catalog exist, which differs from having no catalog at all, as in
    // the default system.
    EXPECT_TRUE(scenario.hasCatalog);
    EXPECT_TRUE(scenario.catalogTexts.empty());
}

TEST(ScenarioParse, QuotedEscapesGiveTheirBytes) {
    Scenario scenario = Parsed("catalog 1 \"a\\tb\\nc\\\\d\\\"e\\x00f\\xC4#;\"\n");
    // \x takes exactly two digits, so the f after \x00 is a letter of its own. Inside quotes #
    // opens no comment and ; separates nothing. The length of 14 is given because the zero byte
    // would otherwise end the expected text after the e.
    EXPECT_EQ(scenario.catalogTexts.at(1), std::string("a\tb\nc\\d\"e\0f\xC4#;", 14));
}

TEST(ScenarioParse, Faults) {
    Scenario scenario = Parsed(
        "fail memory\n"
        "fail library graphics.library\n"
        "fail object button.gadget #2\n"
        "fail port #3   # a comment after a count\n"
        "fail file \"#not-a-count\"\n"
        "fail any #7\n"
        "fail any #9 onward\n"
        "fail memory onward\n"
        "fail memory 6 #2 onward\n"
        "fail register \"onward\"\n");
    // The checks below index the list directly, so a wrong count has to stop the test here.
    ASSERT_EQ(scenario.faults.size(), 10u);
    const auto& f = scenario.faults;
    EXPECT_FALSE(f[0].any);
    EXPECT_EQ(f[0].kind, Acquisition::Memory);
    EXPECT_FALSE(f[0].detail);
    // Without a count the ordinal is 1, the first matching acquisition.
    EXPECT_EQ(f[0].ordinal, 1u);
    EXPECT_EQ(f[1].kind, Acquisition::Library);
    EXPECT_EQ(f[1].detail, "graphics.library");
    EXPECT_EQ(f[2].kind, Acquisition::Object);
    EXPECT_EQ(f[2].detail, "button.gadget");
    EXPECT_EQ(f[2].ordinal, 2u);
    EXPECT_EQ(f[3].kind, Acquisition::Port);
    EXPECT_FALSE(f[3].detail);
    EXPECT_EQ(f[3].ordinal, 3u);
    EXPECT_EQ(f[4].kind, Acquisition::File);
    // Quotes make this a detail; unquoted, a word starting with # would be read as the count.
    EXPECT_EQ(f[4].detail, "#not-a-count");
    EXPECT_TRUE(f[5].any);
    EXPECT_EQ(f[5].ordinal, 7u);
    // The directive's own wording is kept beside the parsed values.
    EXPECT_EQ(f[5].text, "fail any #7");
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FALSE(f[i].onward) << f[i].text;
    EXPECT_TRUE(f[6].any);
    EXPECT_EQ(f[6].ordinal, 9u);
    EXPECT_TRUE(f[6].onward);
    EXPECT_EQ(f[6].text, "fail any #9 onward");
    EXPECT_EQ(f[7].kind, Acquisition::Memory);
    EXPECT_FALSE(f[7].detail);
    EXPECT_EQ(f[7].ordinal, 1u);
    EXPECT_TRUE(f[7].onward);
    EXPECT_EQ(f[8].detail, "6");
    EXPECT_EQ(f[8].ordinal, 2u);
    // Detail, count and onward can stand together, in that order; the error cases below refuse a
    // count after onward.
    EXPECT_TRUE(f[8].onward);
    // Quoted, "onward" is a detail like any other.
    EXPECT_EQ(f[9].kind, Acquisition::Registration);
    EXPECT_EQ(f[9].detail, "onward");
    EXPECT_FALSE(f[9].onward);
}

TEST(ScenarioParse, EveryKindOfAcquisitionHasItsName) {
    // The words used in scenarios are not always the enumerator's name, as with node, open or
    // register, so each pair is written out. A new kind of acquisition needs its line here to be
    // covered.
    const std::pair<const char*, Acquisition> kinds[] = {
        {"library", Acquisition::Library},       {"interface", Acquisition::Interface},
        {"catalog", Acquisition::Catalog},       {"port", Acquisition::Port},
        {"list", Acquisition::List},             {"memory", Acquisition::Memory},
        {"node", Acquisition::ListBrowserNode},  {"object", Acquisition::Object},
        {"open", Acquisition::WindowOpen},       {"reopen", Acquisition::WindowReopen},
        {"iconify", Acquisition::Iconify},       {"requester", Acquisition::Requester},
        {"file", Acquisition::File},             {"read", Acquisition::Read},
        {"register", Acquisition::Registration}, {"unregister", Acquisition::Unregistration},
        {"screenlock", Acquisition::ScreenLock}, {"itemaddress", Acquisition::ItemAddress},
    };
    for (const auto& [name, kind] : kinds) {
        Scenario scenario = Parsed(std::string("fail ") + name);
        ASSERT_EQ(scenario.faults.size(), 1u) << name;
        EXPECT_EQ(scenario.faults[0].kind, kind) << name;
    }
}

TEST(ScenarioParse, SelectEvents) {
    // Each case gives the event as written and the fields it must fill; position has a meaning
    // just for a node chosen by number.
    struct Case {
        const char* text;
        LONG index;
        SelectEvent::NodeChoice node;
        long position;
        ULONG relEvent;
    };
    using N = SelectEvent::NodeChoice;
    // Without a node option the event refers to the node at the selected index, and without an
    // event option the kind is LBRE_NORMAL. The index and the node may disagree, as in "select 5
    // node 2", so both are stored. The lowest index is written as -2147483647 - 1 because
    // 2147483648 by itself does not fit a 32-bit signed type.
    const Case cases[] = {
        {"select 2", 2, N::AtIndex, 0, LBRE_NORMAL},
        {"select -1", -1, N::AtIndex, 0, LBRE_NORMAL},
        {"select 0 node none", 0, N::None, 0, LBRE_NORMAL},
        {"select 1 node textless", 1, N::Textless, 0, LBRE_NORMAL},
        {"select 5 node 2", 5, N::AtPosition, 2, LBRE_NORMAL},
        {"select 1 event doubleclick", 1, N::AtIndex, 0, LBRE_DOUBLECLICK},
        {"select 1 event 0x200 node none", 1, N::None, 0, 0x200},
        {"select 2147483647 event normal", 2147483647, N::AtIndex, 0, LBRE_NORMAL},
        {"select -2147483648", -2147483647 - 1, N::AtIndex, 0, LBRE_NORMAL},
    };
    for (const Case& c : cases) {
        // The event is held in a variable because get_if returns a pointer into it.
        EventAction action = OnlyEvent(c.text);
        const auto* select = std::get_if<SelectEvent>(&action);
        ASSERT_TRUE(select) << c.text;
        EXPECT_EQ(select->index, c.index) << c.text;
        EXPECT_EQ(select->node, c.node) << c.text;
        // The other node choices leave the position out of the comparison, so its 0 in those rows
        // is a mere filler.
        if (c.node == N::AtPosition) {
            EXPECT_EQ(select->position, c.position) << c.text;
        }
        EXPECT_EQ(select->relEvent, c.relEvent) << c.text;
    }
}

TEST(ScenarioParse, MenuPicksPackMenuAndItem) {
    struct Case {
        const char* text;
        std::vector<UWORD> codes;
    };
    // A pick is written as menu.item or as the packed code. Intuition keeps the menu in the low 5
    // bits, the item in the next 6 and the subitem in the top 5: item 2 is 2 << 5 = 0x40, and no
    // subitem is 31 << 11 = 0xF800, so 0.2 becomes 0xF840. 65535 is MENUNULL, and "none" gives an
    // event without codes.
    const Case cases[] = {
        {"menu 0.2", {FULLMENUNUM(0, 2, NOSUB)}},
        {"menu 0xF840", {0xF840}},
        {"menu 0.0 0.2", {FULLMENUNUM(0, 0, NOSUB), FULLMENUNUM(0, 2, NOSUB)}},
        {"menu 1.3 65535", {FULLMENUNUM(1, 3, NOSUB), MENUNULL}},
        {"menu none", {}},
    };
    for (const Case& c : cases) {
        EventAction action = OnlyEvent(c.text);
        const auto* menu = std::get_if<MenuEvent>(&action);
        ASSERT_TRUE(menu) << c.text;
        EXPECT_EQ(menu->codes, c.codes) << c.text;
    }
    // Project, Quit is menu 0, item 2.
    EXPECT_EQ(MENUNUM(0xF840), 0);
    EXPECT_EQ(ITEMNUM(0xF840), 2);
}

TEST(ScenarioParse, OtherEvents) {
    // std::get throws when the variant holds another event, so a wrong type fails the test without
    // a check of its own.
    EXPECT_EQ(std::get<GadgetEvent>(OnlyEvent("gadget 7")).id, 7);
    EXPECT_EQ(std::get<RawKeyEvent>(OnlyEvent("rawkey 0xC5")).code, 0xC5);
    // The largest 32-bit value shows that dock types are read as unsigned.
    EXPECT_EQ(std::get<DockEvent>(OnlyEvent("dock 4294967295")).type, 0xFFFFFFFFu);
    EXPECT_EQ(std::get<ScreenCloseEvent>(OnlyEvent("screen-close \"My Screen\"")).name, "My Screen");
    EXPECT_EQ(std::get<ScreenFrontEvent>(OnlyEvent("screen-front Workbench")).name, "Workbench");
    EXPECT_TRUE(std::holds_alternative<CloseEvent>(OnlyEvent("close")));
    EXPECT_TRUE(std::holds_alternative<IconifyEvent>(OnlyEvent("iconify")));
    EXPECT_TRUE(std::holds_alternative<UniconifyEvent>(OnlyEvent("uniconify")));
    EXPECT_TRUE(std::holds_alternative<AboutCloseEvent>(OnlyEvent("about-close")));
}

TEST(ScenarioParse, WakeLinesGroupEventsInOrder) {
    // The uneven spacing around the semicolons is deliberate input: events are split at them and
    // blanks around them do not matter.
    Scenario scenario = Parsed(
        "# two wake-ups\n"
        "wake dock 100; select 1\n"
        "\n"
        "wake menu 0.0;about-close ;  gadget 1\n");
    ASSERT_EQ(scenario.timeline.size(), 2u);
    const Wake& first = scenario.timeline[0];
    EXPECT_EQ(first.line, 2u);
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<DockEvent>(first.events[0].action));
    EXPECT_TRUE(std::holds_alternative<SelectEvent>(first.events[1].action));
    // An event keeps its own text without the wake word, the separator or the blanks around it.
    EXPECT_EQ(first.events[1].text, "select 1");
    const Wake& second = scenario.timeline[1];
    EXPECT_EQ(second.line, 4u);
    ASSERT_EQ(second.events.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<MenuEvent>(second.events[0].action));
    EXPECT_TRUE(std::holds_alternative<AboutCloseEvent>(second.events[1].action));
    EXPECT_EQ(std::get<GadgetEvent>(second.events[2].action).id, 1);
}

TEST(ScenarioParse, ErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"frobnicate", "line 1: unknown directive \"frobnicate\""},
        {"\n\nwake select", "line 3: usage: select"},
        {"wake select x", "line 1: the selected index must be a number, not \"x\""},
        {"wake select 2147483648", "line 1: the selected index is out of range"},
        {"wake select 1 node", "line 1: usage: select"},
        {"wake select 1 node none node 2", "line 1: usage: select"},
        {"wake", "line 1: a wake line needs an event"},
        {"wake close;", "line 1: a wake line needs an event"},
        {"wake ; close", "line 1: a wake line needs an event"},
        {"wake fly", "line 1: unknown event \"fly\""},
        {"wake close now", "line 1: usage: close"},
        {"wake rawkey 65536", "line 1: a key code is out of range"},
        {"wake gadget -1", "line 1: a gadget ID is out of range"},
        {"wake menu 31.0", "line 1: menu 31.0 is out of range"},
        {"wake menu 0.63", "line 1: menu 0.63 is out of range"},
        {"wake menu", "line 1: usage: menu"},
        {"fail", "line 1: usage: fail"},
        {"fail magic", "line 1: unknown kind of acquisition \"magic\""},
        {"fail any", "line 1: fail any needs a count"},
        {"fail memory #0", "line 1: counts start at #1"},
        {"fail memory 6 #1 extra", "line 1: usage: fail"},
        {"fail any detail #1", "line 1: usage: fail"},
        {"fail any onward", "line 1: fail any needs a count"},
        {"fail memory onward #2", "line 1: onward comes last"},
        {"fail memory 6 #2 onward extra", "line 1: usage: fail"},
        {"fail onward", "line 1: unknown kind of acquisition \"onward\""},
        {"screen A front\nscreen B front", "line 2: only one screen can be in front"},
        {"screen A\nscreen A", "line 2: screen \"A\" is named twice"},
        {"screen A back", "line 1: usage: screen NAME [front] [WIDTHxHEIGHT]"},
        {"screen A 0x480", "line 1: usage: screen NAME [front] [WIDTHxHEIGHT]"},
        {"screen A 640x", "line 1: usage: screen NAME [front] [WIDTHxHEIGHT]"},
        {"screen A 640x-1", "line 1: usage: screen NAME [front] [WIDTHxHEIGHT]"},
        {"screen A 640x480 800x600", "line 1: usage: screen NAME [front] [WIDTHxHEIGHT]"},
        {"screen A front front", "line 1: only one screen can be in front"},
        {"missing thing x", "line 1: usage: missing"},
        {"catalog 1 two words", "line 1: usage: catalog"},
        {"catalog 1 \"open", "line 1: unterminated quote"},
        {"catalog 1 \"\\q\"", "line 1: unknown escape \\q"},
        {"catalog 1 \"\\x4\"", "line 1: \\x needs two hexadecimal digits"},
        {"appid 0", "line 1: appid 0 is a refused registration"},
        {"registration refused", "line 1: usage: registration without-port"},
        {"queued close", "line 1: usage: queued dock TYPE"},
        {"library locale.library", "line 1: usage: library NAME VERSION"},
        {"\"journal\" x", "line 1: a line begins with a directive"},
    };
    for (const Case& c : cases) {
        ParseResult result = ParseScenario(c.text);
        EXPECT_FALSE(result.scenario) << c.text;
        // rfind from position 0 tests for a beginning, so a message may go on after the expected
        // part, for example with the full form after "usage: select".
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.text << " gave: " << result.error;
    }
}

}  // namespace
}  // namespace zp::sim
