// Memory blocks of AllocVecTags, each one entered in the ledger.
#pragma once

namespace zp {

// Releases every block still held, list browser nodes included, and
// forgets them all.
void ResetMemory();

}  // namespace zp
