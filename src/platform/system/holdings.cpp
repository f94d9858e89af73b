/*
 * Answers both questions with one ledger query, filtered by who holds the entry.
 */
#include "holdings.h"

#include "ledger.h"

namespace zp {

std::vector<std::string> ProgramHoldings()
{
    return ledger::Outstanding(ledger::Holder::Program);
}

std::vector<std::string> StartUpHoldings()
{
    return ledger::Outstanding(ledger::Holder::StartUp);
}

}  // namespace zp
