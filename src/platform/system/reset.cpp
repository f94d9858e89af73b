/*
 * Brings the tables of each subsystem back to their initial state in a fixed order, from the
 * applications to the ledger.
 */
#include "reset.h"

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
    // ResetPorts drops its ports without freeing their signal bits one by one; this frees them
    // together.
    ResetSignals();
    // Last, so that anything the resets above enter in the ledger is cleared too.
    ledger::Reset();
}

}  // namespace zp
