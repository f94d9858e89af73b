// A simulated system in the test's own process, fresh for each test: the
// model booted as the start-up boots it, and at the end the check that
// everything taken was given back exactly once.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sim/sim_setup.h"
#include "platform/system/boot.h"
#include "platform/system/holdings.h"
#include "sim_run.h"

namespace zptest {

class SimSystem : public ::testing::Test {
protected:
    // The scenario text of the test; the journal line is added.
    virtual std::string Scenario() const { return ""; }

    void SetUp() override
    {
        std::string error;
        host = zp::sim::MakeSimHost("journal \"" + dir.Path() + "/journal\"\n" + Scenario(), &error);
        ASSERT_NE(host, nullptr) << error;
        std::string missing;
        ASSERT_TRUE(zp::sim::BootSimSystem(*host, &missing)) << missing;
    }

    void TearDown() override
    {
        if (host != nullptr) {
            EXPECT_TRUE(host->Breaches().empty()) << host->Breaches().front();
            const auto held = zp::ProgramHoldings();
            EXPECT_TRUE(held.empty()) << held.front();
        }
        zp::HaltSystem();
        host.reset();
    }

    std::string Journal() const { return ReadFile(dir.Path() + "/journal"); }

    TempDir dir;
    std::unique_ptr<zp::sim::SimHost> host;
};

}  // namespace zptest
