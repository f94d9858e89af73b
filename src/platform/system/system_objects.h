// Lists and ports of AllocSysObject.
#pragma once

namespace zp {

void ResetSystemObjects();

}  // namespace zp
