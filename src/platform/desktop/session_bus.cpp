#include "session_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "unix_socket.h"

namespace zp::desktop {

namespace {

// Whether a bus that answers was given, once that has been decided.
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

bool IsSocketOf(const std::string& path, uid_t user)
{
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == user;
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

using Clock = SocketClock;

bool Send(int fd, std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (!WaitForSocket(fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

// Reads until what has come holds at least `wanted` bytes, or ends with
// the text given; false on the connection's end or at the deadline.
bool Receive(int fd, std::string& received, std::size_t wanted, std::string_view ending, Clock::time_point deadline)
{
    const auto complete = [&] { return ending.empty() ? received.size() >= wanted : received.ends_with(ending); };
    char chunk[256];
    while (!complete()) {
        if (!WaitForSocket(fd, POLLIN, deadline))
            return false;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got == 0)
            return false;
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return false;
        }
        received.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

void AppendPadding(std::string& message, std::size_t alignment)
{
    while (message.size() % alignment != 0)
        message += '\0';
}

void AppendUint32(std::string& message, std::uint32_t value)
{
    AppendPadding(message, 4);
    for (int shift = 0; shift < 32; shift += 8)
        message += static_cast<char>((value >> shift) & 0xff);
}

// One header field: its code and a string-like value of the type given.
void AppendField(std::string& message, char code, char type, std::string_view value)
{
    AppendPadding(message, 8);
    message += code;
    message += '\1';
    message += type;
    message += '\0';
    AppendUint32(message, static_cast<std::uint32_t>(value.size()));
    message += value;
    message += '\0';
}

// The first call every client makes, in the bus's little-endian wire
// format: org.freedesktop.DBus.Hello, with no arguments.
std::string HelloCall()
{
    constexpr std::size_t fieldsLengthAt = 12;
    std::string message = {'l', '\1', '\0', '\1'};  // a method call, no flags, version 1
    AppendUint32(message, 0);                       // no body
    AppendUint32(message, 1);                       // serial
    AppendUint32(message, 0);                       // the header fields' length, set below
    const std::size_t fieldsStart = message.size();
    AppendField(message, 1, 'o', "/org/freedesktop/DBus");
    AppendField(message, 2, 's', "org.freedesktop.DBus");
    AppendField(message, 3, 's', "Hello");
    AppendField(message, 6, 's', "org.freedesktop.DBus");
    std::string length;
    AppendUint32(length, static_cast<std::uint32_t>(message.size() - fieldsStart));
    message.replace(fieldsLengthAt, 4, length);
    AppendPadding(message, 8);
    return message;
}

// The bus authenticates the user by the socket's credentials, then
// answers the call with a reply or an error: either is an answer.
bool Answers(int fd, Clock::time_point deadline)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string identity;
    for (char digit : std::to_string(::geteuid())) {
        identity += hex[static_cast<unsigned char>(digit) >> 4];
        identity += hex[static_cast<unsigned char>(digit) & 0xf];
    }
    std::string line;
    if (!Send(fd, std::string(1, '\0') + "AUTH EXTERNAL " + identity + "\r\n", deadline) ||
        !Receive(fd, line, 0, "\r\n", deadline) || !line.starts_with("OK "))
        return false;
    std::string reply;
    constexpr std::size_t fixedHeader = 16;
    constexpr char methodReturn = 2, error = 3;
    if (!Send(fd, "BEGIN\r\n" + HelloCall(), deadline) || !Receive(fd, reply, fixedHeader, {}, deadline))
        return false;
    return reply[1] == methodReturn || reply[1] == error;
}

enum class EntryBus {
    None,  // no bus there: the next entry is tried
    Answers,
    Silent,  // a bus takes the connection and does not answer in time
};

EntryBus UnixBus(const std::string& name, Clock::time_point deadline)
{
    // A server too busy to take the connection at once is not answering.
    const int fd = ConnectUnixSocket(name);
    if (fd < 0)
        return EntryBus::None;
    const bool answered = Answers(fd, deadline);
    ::close(fd);
    return answered ? EntryBus::Answers : EntryBus::Silent;
}

// One entry of an address list, "transport:key=value,...".
EntryBus EntryBusAt(std::string_view entry, Clock::time_point deadline)
{
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos)
        return EntryBus::None;
    const std::string_view transport = entry.substr(0, colon);
    if (transport == "disabled")
        return EntryBus::None;
    if (transport != "unix")
        return EntryBus::Answers;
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
            return EntryBus::None;
        if (key == "path")
            return UnixBus(*value, deadline);
        if (key == "abstract")
            return UnixBus(std::string(1, '\0') + *value, deadline);
    }
    return EntryBus::None;
}

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::optional<std::string> ChooseSessionBusAddress(std::string_view givenAddress, std::string_view runtimeDir,
                                                   uid_t user)
{
    if (!givenAddress.empty())
        return std::string(givenAddress);
    if (runtimeDir.empty() || runtimeDir.front() != '/')
        return std::nullopt;
    const std::string socket = std::string(runtimeDir) + "/bus";
    if (!IsSocketOf(socket, user))
        return std::nullopt;
    return "unix:path=" + EscapedAddressValue(socket);
}

bool BusAnswers(std::string_view address, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    while (!address.empty()) {
        const std::size_t semicolon = address.find(';');
        const EntryBus bus = EntryBusAt(address.substr(0, semicolon), deadline);
        if (bus != EntryBus::None)
            return bus == EntryBus::Answers;
        address = semicolon == std::string_view::npos ? std::string_view() : address.substr(semicolon + 1);
    }
    return false;
}

SessionBusChoice ChooseSessionBus(std::string_view givenAddress, std::string_view runtimeDir, uid_t user,
                                  std::chrono::milliseconds limit)
{
    const std::optional<std::string> address = ChooseSessionBusAddress(givenAddress, runtimeDir, user);
    if (!address || !BusAnswers(*address, limit))
        return SessionBusChoice{noBusAddress, true, false};
    return SessionBusChoice{*address, false, true};
}

void DecideSessionBus()
{
    if (busGiven)
        return;
    const SessionBusChoice choice = ChooseSessionBus(Environment("DBUS_SESSION_BUS_ADDRESS"),
                                                     Environment("XDG_RUNTIME_DIR"), ::getuid(), busAnswerLimit);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", choice.libraryAddress.c_str(), 1);
    if (choice.portalOff)
        ::setenv("QT_NO_XDG_DESKTOP_PORTAL", "1", 0);
    busGiven = choice.given;
}

bool SessionBusGiven()
{
    DecideSessionBus();
    return *busGiven;
}

}  // namespace zp::desktop
