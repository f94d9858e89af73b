/*
 * Passes the ledger's list of leaks on to the outside.
 */
#include "events.h"
#include "ledger.h"

namespace zp {

std::vector<std::string> OutstandingAcquisitions()
{
    return ledger::Outstanding();
}

}  // namespace zp
