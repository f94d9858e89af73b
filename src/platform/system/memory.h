// Memory blocks of AllocVecTags, each one entered in the ledger.
#pragma once

namespace zp {

// Releases every block still held and forgets them all.
void ResetMemory();

}  // namespace zp
