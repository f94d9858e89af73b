#include "session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace zp::desktop {

namespace {

enum class BusDecision { Undecided, Given, NotGiven };

BusDecision decision = BusDecision::Undecided;

// An address that names no transport: connecting fails at once, where an
// unset address would start a bus.
constexpr const char* noBusAddress = "disabled:";

bool OptionallyEscaped(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
           c == '/' || c == '.' || c == '\\' || c == '*';
}

// A value in a bus address: any other byte is written as %xx.
std::string EscapedAddressValue(std::string_view value)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string escaped;
    for (char c : value) {
        if (OptionallyEscaped(c)) {
            escaped += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        escaped += '%';
        escaped += hex[byte >> 4];
        escaped += hex[byte & 0xf];
    }
    return escaped;
}

bool IsOwnSocket(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::optional<std::string> ChooseSessionBusAddress(std::string_view givenAddress, std::string_view runtimeDir)
{
    if (!givenAddress.empty())
        return std::string(givenAddress);
    if (runtimeDir.empty() || runtimeDir.front() != '/')
        return std::nullopt;
    const std::string socket = std::string(runtimeDir) + "/bus";
    if (!IsOwnSocket(socket))
        return std::nullopt;
    return "unix:path=" + EscapedAddressValue(socket);
}

void DecideSessionBus()
{
    if (decision != BusDecision::Undecided)
        return;
    const std::optional<std::string> address =
        ChooseSessionBusAddress(Environment("DBUS_SESSION_BUS_ADDRESS"), Environment("XDG_RUNTIME_DIR"));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address ? address->c_str() : noBusAddress, 1);
    decision = address ? BusDecision::Given : BusDecision::NotGiven;
}

bool SessionBusGiven()
{
    DecideSessionBus();
    return decision == BusDecision::Given;
}

}  // namespace zp::desktop
