/*
 * Starts and ends the model around the same wipe: BootSystem clears leftovers, then installs the
 * host and opens the toolkit classes; HaltSystem undoes those two steps in reverse order and
 * clears again.
 */
#include "boot.h"

#include "application_registry.h"
#include "catalogs.h"
#include "files.h"
#include "ledger.h"
#include "libraries.h"
#include "listbrowser_class.h"
#include "memory.h"
#include "objects.h"
#include "ports_messages.h"
#include "screens.h"
#include "system_objects.h"
#include "task_signals.h"
#include "toolkit_classes.h"
#include "window_class.h"

namespace zp {

namespace {

// Back to the system as it boots: every object, acquisition and record
// forgotten.
void ResetSystem()
{
    ResetApplications();
    ResetWindows();
    ResetObjects();
    ResetListBrowserNodes();
    ResetCatalogs();
    ResetFiles();
    ResetMemory();
    ResetSystemObjects();
    ResetPorts();
    ResetScreens();
    ResetToolkitClasses();
    ResetLibraries();
    ResetSignals();
    // Comes last, since the ledger keys on addresses of records that the resets above drop.
    ledger::Reset();
}

}  // namespace

bool BootSystem(Host& host, std::string* missing)
{
    ResetSystem();
    InstallHost(&host);
    return OpenToolkitClasses(missing);
}

void HaltSystem()
{
    CloseToolkitClasses();
    InstallHost(nullptr);
    ResetSystem();
}

}  // namespace zp
