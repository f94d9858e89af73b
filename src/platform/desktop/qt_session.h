// The toolkit's application object. It is started the first time a
// window is about to be made and never before, so a run that stops
// earlier (a usage line, a missing file) never touches the display. The
// toolkit's own messages are silenced: the host writes nothing on the
// program's streams.
#pragma once

#include <QCoreApplication>
#include <memory>

namespace zp::desktop {

// A new widget application on the platform the display probe chose; null
// when no display can be reached, the desktop's library cannot be loaded,
// or the toolkit cannot connect to the display.
std::unique_ptr<QCoreApplication> StartApplication();
// The toolkit's event loop without a display, for the terminal alone.
std::unique_ptr<QCoreApplication> StartTerminalApplication();

// Installs the silent message handler and logging rules, the first time it
// is called; StartApplication does it too, and a test that makes its own
// application calls it first.
void SilenceQt();

}  // namespace zp::desktop
