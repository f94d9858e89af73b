// The command line phase and the keyword scan, in-process: the state they
// leave and what they print.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "program_state.h"
#include "usage_line.h"

namespace {

using zptest::kUsageLine;

struct Outcome {
    BOOL goOn;
    std::string out;
};

// Runs the phase on a fresh state with the arguments given (the program
// name included).
Outcome RunPhase(std::vector<std::string> args)
{
    // Quit starts at 1, so a 0 found afterwards was set by the phase. The other three are reset
    // because the state is global and an earlier test may have changed them.
    Quit = 1;
    OutputText = 0;
    MainWinW = 200;
    MainWinH = 200;
    // The pointers lead into the strings of args, which is taken by value: they are writable and
    // live until the function returns.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // A null pointer ends the vector as in a real start, but it is not part of the count passed
    // below.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    const BOOL goOn = CommandLinePhase(static_cast<LONG>(args.size()), argv.data());
    fflush(stdout);
    return {goOn, ::testing::internal::GetCapturedStdout()};
}

TEST(CommandLinePhase, WorkbenchStartIsRefused)
{
    // Set to 0 so that the 1 expected at the end must come from the refusal.
    Quit = 0;
    std::vector<char*> argv{nullptr};
    ::testing::internal::CaptureStdout();
    const BOOL goOn = CommandLinePhase(0, argv.data());
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Zarnopicker: Start from CLI/Shell only\n");
    EXPECT_FALSE(goOn);
    EXPECT_EQ(Quit, 1);
}

TEST(CommandLinePhase, UsageLineEndsThePhase)
{
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"Zarnopicker"}, {"Zarnopicker", "?"}, {"Zarnopicker", "?x", "TEXT"}, {"Zarnopicker", "?", "WIDTH=5"}}) {
        const Outcome outcome = RunPhase(args);
        EXPECT_EQ(outcome.out, kUsageLine) << args.size();
        EXPECT_FALSE(outcome.goOn);
        EXPECT_EQ(Quit, 1);
    }
}

// After a "?" the scan still runs, though nothing of it is used.
TEST(CommandLinePhase, ScanRunsAfterQuestionMark)
{
    // The phase reports that the program must not go on, yet both keywords after "?x" have left
    // their mark in the globals.
    const Outcome outcome = RunPhase({"Zarnopicker", "?x", "TEXT", "WIDTH=77"});
    EXPECT_FALSE(outcome.goOn);
    EXPECT_EQ(OutputText, 1);
    EXPECT_EQ(MainWinW, 77);
}

TEST(CommandLinePhase, DefaultsAreSetOnEntry)
{
    // Stale texts in both buffers make sure that the defaults are really written and not just left
    // over.
    std::strcpy(MainWinTitle, "old title");
    std::strcpy(MyPubScreenName, "old screen");
    const Outcome outcome = RunPhase({"Zarnopicker", "list"});
    EXPECT_TRUE(outcome.goOn);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Quit, 0);
    EXPECT_STREQ(MainWinTitle, "Zarnopicker");
    EXPECT_STREQ(MyPubScreenName, "Workbench");
    EXPECT_EQ(MainWinW, 200);
    EXPECT_EQ(MainWinH, 200);
    EXPECT_EQ(OutputText, 0);
}

// Long texts are cut to the buffers, and the bytes after the buffers are
// never touched (the sanitizer build sees any write beyond them).
TEST(CommandLinePhase, LongTextsAreCutToTheirBuffers)
{
    const std::string title(1000, 't');
    const std::string screen(1000, 's');
    // The title uses the equals form and the screen the next-argument form; the test below swaps
    // them, so both ways of giving a value are tried with each buffer.
    const Outcome outcome = RunPhase({"Zarnopicker", "list", "TITLE=" + title, "PUBSCREEN", screen});
    EXPECT_TRUE(outcome.goOn);
    EXPECT_EQ(std::string(MainWinTitle), title.substr(0, 255));
    EXPECT_EQ(std::string(MyPubScreenName), screen.substr(0, 140));
}

TEST(CommandLinePhase, TextExactlyAtCapacityIsKeptWhole)
{
    // 255 and 140 are the longest texts kept whole. A limit that is one too small would pass the
    // cutting test's idea of a long text but lose the last character here.
    const std::string title(255, 'a');
    const std::string screen(140, 'b');
    RunPhase({"Zarnopicker", "list", "TITLE", title, "PUBSCREEN=" + screen});
    EXPECT_EQ(std::string(MainWinTitle), title);
    EXPECT_EQ(std::string(MyPubScreenName), screen);
}

struct NumberCase {
    const char* text;
    LONG value;
};

class ConvertNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ConvertNumberTable, ReadsLikeAtoiClampedTo32Bits)
{
    EXPECT_EQ(ConvertNumber(GetParam().text), GetParam().value) << "\"" << GetParam().text << "\"";
}

// Reading skips leading white space, takes one sign and stops at the first character that is no
// digit. So "12px" gives 12, "0x10" stops at the x and gives 0, and "- 3" gives 0 because a space
// follows the sign. Values one step outside the range, such as 2147483648, take the nearest limit.
INSTANTIATE_TEST_SUITE_P(CommandLine, ConvertNumberTable,
                         ::testing::Values(NumberCase{"300", 300}, NumberCase{"", 0}, NumberCase{"abc", 0},
                                           NumberCase{"  42", 42}, NumberCase{"\t\n 9", 9}, NumberCase{"-40", -40},
                                           NumberCase{"+5", 5}, NumberCase{"12px", 12}, NumberCase{"- 3", 0},
                                           NumberCase{"0x10", 0}, NumberCase{"007", 7},
                                           NumberCase{"2147483647", INT32_MAX}, NumberCase{"2147483648", INT32_MAX},
                                           NumberCase{"-2147483648", INT32_MIN}, NumberCase{"-2147483649", INT32_MIN},
                                           NumberCase{"99999999999999999999999999", INT32_MAX},
                                           NumberCase{"-99999999999999999999999999", INT32_MIN}));

TEST(CopyBounded, CutsAndAlwaysTerminates)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // The capacity includes the terminator: 5 leaves room for "abcd" and a zero at index 4, so
    // index 5 must keep its x.
    CopyBounded(buffer, 5, "abcdefgh");
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'x') << "wrote beyond the capacity";
    // The shorter copy must bring its own terminator; otherwise the "cd" of the first copy would
    // still show.
    CopyBounded(buffer, 5, "ab");
    EXPECT_STREQ(buffer, "ab");
    CopyBounded(buffer, 5, "");
    EXPECT_STREQ(buffer, "");
}

}  // namespace
