// A host for in-process tests of the model: it records what the model
// asks and reports, and fails exactly the acquisitions it is told to.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/dos.h"
#include "platform/intuition.h"
#include "platform/locale.h"
#include "platform/system/application_registry.h"
#include "platform/system/boot.h"
#include "platform/system/holdings.h"
#include "platform/system/host.h"
#include "platform/system/screens.h"
#include "platform/system/window_input_queue.h"

namespace zp::test {

// Answers are looked up in the public fields at the time of the call, so a test steers the model
// by changing a field between two steps. Left alone, the fields make every library, interface and
// class present and let no acquisition fail.
class TestHost : public Host {
public:
    bool HasLibrary(std::string_view name, unsigned) override { return !missing.count(std::string(name)); }
    bool HasInterface(std::string_view library, std::string_view) override
    {
        // The interface's own name is ignored: an entry for a library takes away all its
        // interfaces.
        return !missingInterfaces.count(std::string(library));
    }
    // Shares the set missing with HasLibrary, so a name put there is gone both as a class and as a
    // library.
    bool HasClass(std::string_view name) override { return !missing.count(std::string(name)); }
    bool Fails(Acquisition what, std::string_view detail) override
    {
        // The request is recorded before it is answered, so asked also holds those that fail. The
        // answer goes by kind alone: a kind in failing keeps failing until the test takes it out.
        asked.emplace_back(what, std::string(detail));
        return failing.count(what) != 0;
    }
    std::optional<std::map<long, std::string>> LoadCatalog(std::string_view, std::string_view) override
    {
        return catalog;
    }
    // Where in `asked` each MakingObject came.
    void MakingObject() override { makingAt.push_back(asked.size()); }
    std::string SpoolDirectory() override { return spoolDirectory; }
    std::uint32_t ApplicationID() override { return 7; }
    bool RegistrationHasPort() override { return withPort; }
    bool ShowWindow(WindowObject&) override { ++shown; return true; }
    void HideWindow(WindowObject&) override { ++hidden; }
    bool ShowIcon(WindowObject&) override { ++icons; return true; }
    void HideIcon(WindowObject&) override { ++iconsRemoved; }
    unsigned RunRequester(RequesterObject&, WindowObject*) override { return 0; }
    void WaitForSignals(std::uint32_t mask) override
    {
        ++waits;
        ASSERT_TRUE(onWait) << "the model waited with nothing to deliver, mask " << mask;
        // The callback is taken out before it runs, so it serves one wait and may itself set
        // onWait for the next. With none set, the assertion above returns first; calling an empty
        // std::function would throw.
        auto deliver = std::exchange(onWait, nullptr);
        deliver();
    }
    void Journal(std::string_view line) override { journal.emplace_back(line); }
    bool KeepsJournal() const override { return true; }
    // A breach is only recorded and fails no test by itself, so a test has to look at breaches.
    void Breach(std::string_view what) override { breaches.emplace_back(what); }

    bool Journaled(std::string_view line) const
    {
        for (const std::string& each : journal)
            if (each == line)
                return true;
        return false;
    }

    std::set<std::string> missing;
    std::set<std::string> missingInterfaces;
    std::set<Acquisition> failing;
    std::optional<std::map<long, std::string>> catalog;
    bool withPort = true;
    std::string spoolDirectory = "/tmp";
    int shown = 0, hidden = 0, icons = 0, iconsRemoved = 0, waits = 0;
    std::function<void()> onWait;
    std::vector<std::pair<Acquisition, std::string>> asked;
    std::vector<std::size_t> makingAt;
    std::vector<std::string> journal;
    std::vector<std::string> breaches;
};

// Each test starts on a freshly booted system with one public screen
// and the toolkit classes open, and ends with them closed again.
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missingClass;
        // The system works with this host until it is halted. As a member, host is destroyed only
        // after TearDown has run.
        ASSERT_TRUE(BootSystem(host, &missingClass)) << missingClass;
        workbench = &AddPublicScreen("Workbench");
    }

    void TearDown() override { HaltSystem(); }

    // Neither the library nor the interface is given back here, so both count among the program's
    // holdings. IFace is not checked against the names: the caller must pair them.
    template <typename IFace>
    IFace* OpenInterface(const char* library, const char* name)
    {
        struct Library* base = IExec->OpenLibrary(library, 52);
        EXPECT_NE(base, nullptr) << library;
        return reinterpret_cast<IFace*>(IExec->GetInterface(base, name, 1, nullptr));
    }

    bool Breached(std::string_view part) const
    {
        for (const std::string& each : host.breaches)
            if (each.find(part) != std::string::npos)
                return true;
        return false;
    }

    TestHost host;
    ScreenRecord* workbench = nullptr;
};

}  // namespace zp::test
