// Catalogs of translated texts. A closed catalog's texts stay readable,
// so that a text used after CloseCatalog is reported, never read freed.
#pragma once

#include "../locale.h"

namespace zp {

void ResetCatalogs();

}  // namespace zp
