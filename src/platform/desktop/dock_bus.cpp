/*
 * Turns method calls arriving on the session bus into dock messages and answers them. Publish
 * registers the object and then claims the name; calls to the object reach handleMessage, where
 * ReadDockRequest sorts each into a message to post, an error to send at once, or nothing, which
 * leaves it to the bus library. The reply to a posted message travels in the callback given to
 * PostDockMessage. bus_ and name_ are filled only once both registrations succeed, and Withdraw
 * works from them.
 */
#include "dock_bus.h"

#include <QDBusMessage>

#include "platform/application.h"
#include "platform/system/application_registry.h"
#include "qt_session.h"
#include "session_bus.h"

namespace zp::desktop {

namespace {

constexpr const char* dockInterface = "org.zarnopicker.Dock";
constexpr const char* applicationInterface = "org.freedesktop.Application";

// The argument types here, read in order, must spell the signatures in methods below, which are
// what calls are checked against.
constexpr const char* introspection =
    "  <interface name=\"org.zarnopicker.Dock\">\n"
    "    <method name=\"Message\">\n"
    "      <arg name=\"type\" type=\"u\" direction=\"in\"/>\n"
    "    </method>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.Application\">\n"
    "    <method name=\"Activate\">\n"
    "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"Open\">\n"
    "      <arg name=\"uris\" type=\"as\" direction=\"in\"/>\n"
    "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"ActivateAction\">\n"
    "      <arg name=\"action_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"parameter\" type=\"av\" direction=\"in\"/>\n"
    "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
    "    </method>\n"
    "  </interface>\n";

// What a method call asks for: the type of the dock message it delivers,
// or the error it is answered with at once.
struct DockRequest {
    // Empty means the call is refused with the two strings below; Deliver leaves those empty.
    std::optional<std::uint32_t> type;
    QString errorName;
    QString errorText;
};

struct Method {
    const char* interface;
    const char* member;
    const char* signature;
};

// A signature is the argument types run together: "sava{sv}" is s, av and a{sv}.
constexpr Method methods[] = {
    {dockInterface, "Message", "u"},
    {applicationInterface, "Activate", "a{sv}"},
    {applicationInterface, "Open", "asa{sv}"},
    {applicationInterface, "ActivateAction", "sava{sv}"},
};

// A call may leave out the interface; the member alone names the method then.
const Method* FindMethod(const QDBusMessage& call)
{
    // The four member names differ, so a call without an interface matches one entry at most; with
    // a repeated name the earlier entry would win.
    for (const Method& method : methods)
        if (call.member() == QLatin1String(method.member) &&
            (call.interface().isEmpty() || call.interface() == QLatin1String(method.interface)))
            return &method;
    return nullptr;
}

DockRequest Deliver(std::uint32_t type)
{
    return DockRequest{type, {}, {}};
}

DockRequest Refuse(const char* errorName, QString text)
{
    return DockRequest{std::nullopt, QString::fromLatin1(errorName), std::move(text)};
}

// Nothing for the standard interfaces that the bus library answers itself.
std::optional<DockRequest> ReadDockRequest(const QDBusMessage& call)
{
    const Method* method = FindMethod(call);
    // An interface of ours paired with a member it lacks ends here, such as the dock interface
    // with "Activate".
    if (method == nullptr &&
        (call.interface() == QLatin1String(dockInterface) || call.interface() == QLatin1String(applicationInterface)))
        return Refuse("org.freedesktop.DBus.Error.UnknownMethod",
                      QStringLiteral("%1 has no method %2").arg(call.interface(), call.member()));
    if (method == nullptr)
        return std::nullopt;
    // Each signature in the table has at least one argument, so past this check reading argument 0
    // below stays within the list.
    if (call.signature() != QLatin1String(method->signature))
        return Refuse("org.freedesktop.DBus.Error.InvalidArgs",
                      QStringLiteral("%1 takes (%2), not (%3)")
                          .arg(QLatin1String(method->member), QLatin1String(method->signature), call.signature()));
    const QString member = call.member();
    if (member == QLatin1String("Message"))
        return Deliver(call.arguments().at(0).toUInt());
    if (member == QLatin1String("Activate"))
        return Deliver(APPLIBMT_ToFront);
    if (member == QLatin1String("Open"))
        return Refuse("org.freedesktop.DBus.Error.NotSupported", QStringLiteral("Zarnopicker opens no files"));
    // Only ActivateAction is left by now; a method added to the table without a branch above would
    // have its first argument read as an action name.
    const QString action = call.arguments().at(0).toString();
    if (action == QLatin1String("quit"))
        return Deliver(APPLIBMT_Quit);
    return Refuse("org.freedesktop.DBus.Error.InvalidArgs",
                  QStringLiteral("Zarnopicker has no action \"%1\"; it has \"quit\"").arg(action));
}

}  // namespace

QString DockBusName(std::uint32_t id)
{
    // Identifier 7 gives a name ending in ".i7"; the letter is needed because no part of a bus
    // name may begin with a digit.
    return QStringLiteral("org.zarnopicker.Zarnopicker.i%1").arg(id);
}

DockBus::DockBus(std::function<void()> afterPost) : afterPost_(std::move(afterPost))
{
}

DockBus::~DockBus()
{
    Withdraw();
}

bool DockBus::Publish(std::uint32_t id)
{
    if (!SessionBusGiven())
        return false;
    SilenceQt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The object comes first, so that the first call through the new name
    // finds it.
    if (!bus.registerVirtualObject(QLatin1String(dockObjectPath), this))
        return false;
    const QString name = DockBusName(id);
    if (!bus.registerService(name)) {
        bus.unregisterObject(QLatin1String(dockObjectPath));
        return false;
    }
    // Stored last, so after a failed Publish there is nothing for Withdraw to release.
    bus_ = bus;
    name_ = name;
    return true;
}

bool DockBus::Withdraw()
{
    // Lets the destructor follow an explicit Withdraw without releasing twice.
    if (!bus_)
        return false;
    // Releasing the name is a round trip to the bus, so the replies sent
    // before it have reached the bus when it returns.
    const bool released = bus_->unregisterService(name_);
    // Done even when the bus refused the release, so a failed Withdraw cannot be repeated.
    bus_->unregisterObject(QLatin1String(dockObjectPath));
    bus_.reset();
    name_.clear();
    return released;
}

QString DockBus::introspect(const QString&) const
{
    return QLatin1String(introspection);
}

bool DockBus::handleMessage(const QDBusMessage& call, const QDBusConnection& connection)
{
    const std::optional<DockRequest> request = ReadDockRequest(call);
    if (!request)
        return false;
    if (!request->type) {
        connection.send(call.createErrorReply(request->errorName, request->errorText));
        return true;
    }
    call.setDelayedReply(true);
    // The callback may run after this method has returned, so it holds its own copies of the call
    // and the connection.
    PostDockMessage(*request->type, [call, connection] { connection.send(call.createReply()); });
    afterPost_();
    return true;
}

}  // namespace zp::desktop
