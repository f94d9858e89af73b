// What every scenario test shares: a scratch directory with the sample
// file, a way to run Zarnopicker-sim in it, and the checks that hold for
// every run of a correct program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sim_run.h"
#include "usage_line.h"

namespace zptest {

inline const std::string kFruit = "apple\nbanana\ncherry\n";

class ScenarioTest : public ::testing::Test {
protected:
    // fruit.txt with three lines lies in the scratch directory, which is
    // the program's working directory.
    void SetUp() override { dir.Write("fruit.txt", kFruit); }

    SimRun Run(const std::string& scenario, const std::vector<std::string>& args,
               const std::optional<std::string>& input = std::nullopt)
    {
        return RunSim(dir, scenario, args, input);
    }

    TempDir dir;
};

// Names the cases of a table by their name field.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const
    {
        return param.param.name;
    }
};

inline bool HasLine(const std::vector<std::string>& journal, const std::string& line)
{
    return std::find(journal.begin(), journal.end(), line) != journal.end();
}

inline bool HasCall(const std::vector<std::string>& journal, const std::string& name)
{
    return std::any_of(journal.begin(), journal.end(),
                       [&](const std::string& line) { return CallName(line) == name; });
}

inline std::size_t CountCalls(const std::vector<std::string>& journal, const std::string& name)
{
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(),
                                                  [&](const std::string& line) { return CallName(line) == name; }));
}

// How often a method was invoked with IDoMethod.
inline std::size_t CountMethod(const std::vector<std::string>& journal, const std::string& method)
{
    std::size_t count = 0;
    for (const auto& call : CallsNamed(journal, {"IDoMethod"}))
        count += call.find(", " + method) != std::string::npos ? 1 : 0;
    return count;
}

// The run ended by itself with return code 0 and left the ledger clean.
#define EXPECT_CLEAN_END(run)                                              \
    do {                                                                   \
        EXPECT_EQ((run).exitStatus, 0) << (run).Describe();                \
        EXPECT_TRUE(::zptest::HasLine((run).journal, "# ledger: clean"))   \
            << (run).Describe();                                           \
    } while (0)

}  // namespace zptest
