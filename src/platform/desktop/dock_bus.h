// The application port as other programs reach it: a name of its own on
// the user's session bus, carrying the application identifier, and an
// object on it whose method calls become dock messages. A call is
// answered only once the program has replied to its message, so a sender
// knows its request has been carried out.
//
//   bus name     org.zarnopicker.Zarnopicker.i<identifier>
//   object path  /org/zarnopicker/Zarnopicker
//   org.zarnopicker.Dock.Message(u type)        a message of any type
//   org.freedesktop.Application.Activate(a{sv}) to front
//   org.freedesktop.Application.ActivateAction(s, av, a{sv})
//                                                "quit" only
//   org.freedesktop.Application.Open(as, a{sv})  not supported
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace zp::desktop {

QString DockBusName(std::uint32_t id);
inline constexpr const char* dockObjectPath = "/org/zarnopicker/Zarnopicker";

class DockBus final : public QDBusVirtualObject {
public:
    // afterPost runs after each message handed to the application port,
    // so that the host can end a wait it satisfies.
    explicit DockBus(std::function<void()> afterPost);
    ~DockBus() override;

    // Takes the instance's name on the session bus and offers the object
    // there. False when there is no session bus, it cannot be reached, or
    // the name is taken; nothing is left behind then.
    bool Publish(std::uint32_t id);
    // Gives the name and the object back; false when the bus refuses or
    // has gone away.
    bool Withdraw();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& call, const QDBusConnection& connection) override;

private:
    std::function<void()> afterPost_;
    std::optional<QDBusConnection> bus_;
    QString name_;
};

}  // namespace zp::desktop
