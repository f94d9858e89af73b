// Files of dos: real files read through POSIX.
#pragma once

namespace zp {

// Closes every file still open and forgets them all.
void ResetFiles();

}  // namespace zp
