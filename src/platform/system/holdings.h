// What is still held, as the ledger tells it: one line for each
// acquisition still held that the system does not reclaim by itself
// (tracked system objects are reclaimed, not leaked). The program's
// holdings and the run-time start-up's are told apart, so that a reader
// can ask for either at any time.
#pragma once

#include <string>
#include <vector>

namespace zp {

// What the program holds; at the end of a run, what it leaked.
std::vector<std::string> ProgramHoldings();
// What the run-time start-up holds for the program around main: the
// toolkit classes, from their opening until they close.
std::vector<std::string> StartUpHoldings();

}  // namespace zp
