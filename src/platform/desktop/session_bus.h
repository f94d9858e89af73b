// Which session bus the picker may reach. It uses only a bus it was given
// (the address in its environment, or the user's bus socket in the
// runtime directory) and only where that bus answers. With no such bus
// the bus library would autolaunch a bus of its own, which outlives the
// picker, or wait on a bus that never answers; so the address is set to
// one that fails at once, for the toolkit's theme, tray and accessibility
// code as well.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zp::desktop {

// The address to use: the one given, else the runtime directory's bus
// socket when the directory is an absolute path and the socket is the
// user's; nothing when neither.
std::optional<std::string> ChooseSessionBusAddress(std::string_view givenAddress, std::string_view runtimeDir,
                                                   uid_t user);

// Whether the bus at this address list answers a call within the limit.
// As the bus library does, the first entry whose unix socket takes a
// connection is the bus; other transports are taken at their word.
bool BusAnswers(std::string_view address, std::chrono::milliseconds limit);

// How long a bus may take to answer before it is taken for none.
inline constexpr std::chrono::milliseconds busAnswerLimit{1000};

// What the process's environment is to say about the bus.
struct SessionBusChoice {
    std::string libraryAddress;  // DBUS_SESSION_BUS_ADDRESS
    // The toolkit asks the desktop portal for its settings over the
    // session bus as it starts; where no bus answers, that request is
    // never settled and its objects are never freed.
    bool portalOff = false;
    bool given = false;  // a bus that answers
};

SessionBusChoice ChooseSessionBus(std::string_view givenAddress, std::string_view runtimeDir, uid_t user,
                                  std::chrono::milliseconds limit);

// Decides once, from the environment, and sets it as the choice says;
// called before the toolkit starts.
void DecideSessionBus();

// Whether the picker was given a session bus that answers; decides first
// if need be.
bool SessionBusGiven();

}  // namespace zp::desktop
