#include "session_bus.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstddef>
#include <cstring>

namespace zp::desktop {

namespace {

// Whether a bus was given, once that has been decided.
std::optional<bool> busGiven;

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
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

// A value in a bus address with its %xx escapes undone; nothing when an
// escape is malformed.
std::optional<std::string> UnescapedAddressValue(std::string_view value)
{
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            plain += value[i];
            continue;
        }
        if (i + 2 >= value.size())
            return std::nullopt;
        const std::string digits(value.substr(i + 1, 2));
        char* end = nullptr;
        const unsigned long byte = std::strtoul(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 2)
            return std::nullopt;
        plain += static_cast<char>(byte);
        i += 2;
    }
    return plain;
}

// Whether a server accepts connections on a unix socket; an abstract name
// is given with its leading NUL.
bool Accepts(const std::string& name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return accepted;
}

// One entry of an address list, "transport:key=value,...".
bool EntryReachable(std::string_view entry)
{
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view transport = entry.substr(0, colon);
    if (transport == "disabled")
        return false;
    // Only unix sockets are tried; other transports are taken at their word.
    if (transport != "unix")
        return true;
    std::string_view rest = entry.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = pair.substr(0, equals);
        const std::optional<std::string> value = UnescapedAddressValue(pair.substr(equals + 1));
        if (!value)
            return false;
        if (key == "path")
            return Accepts(*value);
        if (key == "abstract")
            return Accepts(std::string(1, '\0') + *value);
    }
    return true;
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

bool BusReachable(std::string_view address)
{
    while (!address.empty()) {
        const std::size_t semicolon = address.find(';');
        if (EntryReachable(address.substr(0, semicolon)))
            return true;
        address = semicolon == std::string_view::npos ? std::string_view() : address.substr(semicolon + 1);
    }
    return false;
}

void DecideSessionBus()
{
    if (busGiven)
        return;
    const std::optional<std::string> address =
        ChooseSessionBusAddress(Environment("DBUS_SESSION_BUS_ADDRESS"), Environment("XDG_RUNTIME_DIR"));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address ? address->c_str() : noBusAddress, 1);
    // The toolkit asks the desktop portal for its settings over the session
    // bus as it starts; where no bus answers, that request is never settled
    // and its objects are never freed.
    if (!address || !BusReachable(*address))
        ::setenv("QT_NO_XDG_DESKTOP_PORTAL", "1", 0);
    busGiven = address.has_value();
}

bool SessionBusGiven()
{
    DecideSessionBus();
    return *busGiven;
}

}  // namespace zp::desktop
