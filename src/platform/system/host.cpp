/*
 * Keeps the one host the model asks, with a quiet one standing in until another is installed, and
 * hands the host's choices on checking to the block allocator.
 */
#include "host.h"

#include <cstdlib>

#include "block_allocator.h"

namespace zp {

void QuietHost::WaitForSignals(std::uint32_t)
{
    // Returning would claim a signal that nothing here can ever set.
    std::abort();
}

namespace {

QuietHost quietHost;
Host* installed = nullptr;

}  // namespace

// Starts as the quiet host would answer, since no install has asked yet.
bool fullChecks = true;

Host& CurrentHost()
{
    return installed != nullptr ? *installed : quietHost;
}

void InstallHost(Host* host)
{
    // Set first, so that CurrentHost below already asks the new host; null brings the quiet one
    // back.
    installed = host;
    fullChecks = CurrentHost().ChecksInFull();
    SystemAllocator().HoldBackReleases(fullChecks);
    // Full checks rule this out, whatever the host answers.
    SystemAllocator().PrepareRegionsAhead(!fullChecks && CurrentHost().PreparesMemoryAhead());
}

const char* AcquisitionName(Acquisition what)
{
    switch (what) {
    case Acquisition::Library: return "library";
    case Acquisition::Interface: return "interface";
    case Acquisition::Catalog: return "catalog";
    case Acquisition::Port: return "port";
    case Acquisition::List: return "list";
    case Acquisition::Memory: return "memory";
    case Acquisition::ListBrowserNode: return "node";
    case Acquisition::Object: return "object";
    case Acquisition::WindowOpen: return "open";
    case Acquisition::WindowReopen: return "reopen";
    case Acquisition::Iconify: return "iconify";
    case Acquisition::Requester: return "requester";
    case Acquisition::File: return "file";
    case Acquisition::Read: return "read";
    case Acquisition::Registration: return "register";
    case Acquisition::Unregistration: return "unregister";
    case Acquisition::ScreenLock: return "screenlock";
    case Acquisition::ItemAddress: return "itemaddress";
    }
    return "unknown";
}

}  // namespace zp
