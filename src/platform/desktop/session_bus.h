// Which session bus the picker may reach. It uses only a bus it was given:
// the address in its environment, or the user's bus socket in the runtime
// directory. With neither, the bus library would autolaunch a bus of its
// own, which outlives the picker; so the address is set to one that fails
// at once, for the toolkit's theme, tray and accessibility code as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zp::desktop {

// The address to use: the one given, else the runtime directory's bus
// socket when it is a socket of this user; nothing when neither.
std::optional<std::string> ChooseSessionBusAddress(std::string_view givenAddress, std::string_view runtimeDir);

// Whether a bus at this address list would accept a connection: unix
// sockets are tried, other transports are taken as reachable.
bool BusReachable(std::string_view address);

// Decides once, and sets DBUS_SESSION_BUS_ADDRESS to what the bus library
// is to see; called before the toolkit starts.
void DecideSessionBus();

// Whether the picker was given a session bus; decides first if need be.
bool SessionBusGiven();

}  // namespace zp::desktop
