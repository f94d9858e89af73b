#include "host.h"

#include <cstdlib>

namespace zp {

namespace {

// Used until a host installs itself: everything exists, nothing fails,
// and nothing can ever arrive, so a wait can only end the process.
class QuietHost final : public Host {
public:
    bool HasLibrary(std::string_view, unsigned) override { return true; }
    bool HasInterface(std::string_view, std::string_view) override { return true; }
    bool HasClass(std::string_view) override { return true; }
    bool Fails(Acquisition, std::string_view) override { return false; }
    std::optional<std::map<long, std::string>> LoadCatalog(std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    bool ShowWindow(WindowObject&) override { return true; }
    void HideWindow(WindowObject&) override {}
    bool ShowIcon(WindowObject&) override { return true; }
    void HideIcon(WindowObject&) override {}
    unsigned RunRequester(RequesterObject&, WindowObject*) override { return 0; }
    void WaitForSignals(std::uint32_t) override { std::abort(); }
};

QuietHost quietHost;
Host* installed = nullptr;

}  // namespace

Host& CurrentHost()
{
    return installed != nullptr ? *installed : quietHost;
}

void InstallHost(Host* host)
{
    installed = host;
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
