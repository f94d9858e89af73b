// A simulated system in the test's own process, fresh for each test: the
// toolkit classes opened as the start-up opens them, and at the end the
// check that everything taken was given back exactly once.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sim/sim_setup.h"
#include "platform/system/events.h"
#include "platform/system/reset.h"
#include "sim_run.h"

namespace zptest {

class SimSystem : public ::testing::Test {
protected:
    // The scenario text of the test; the journal line is added.
    virtual std::string Scenario() const { return ""; }

    void SetUp() override
    {
        zp::ResetSystem();
        host = std::make_unique<zp::sim::ScopedSimHost>("journal \"" + dir.Path() + "/journal\"\n" + Scenario());
        host->Host().SetCounting(false);
        std::string missing;
        ASSERT_TRUE(zp::OpenToolkitClasses(&missing)) << missing;
        host->Host().SetCounting(true);
    }

    void TearDown() override
    {
        host->Host().SetCounting(false);
        zp::CloseToolkitClasses();
        EXPECT_TRUE(host->Host().Breaches().empty()) << host->Host().Breaches().front();
        const auto outstanding = zp::OutstandingAcquisitions();
        EXPECT_TRUE(outstanding.empty()) << outstanding.front();
        host.reset();
        zp::ResetSystem();
    }

    std::string Journal() const { return ReadFile(dir.Path() + "/journal"); }

    TempDir dir;
    std::unique_ptr<zp::sim::ScopedSimHost> host;
};

}  // namespace zptest
