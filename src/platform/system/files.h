// Files of dos: real files read through POSIX. A pipe, FIFO, socket or
// character device is read to its end when it is opened, and is from then
// on sized and read as a regular file would be.
#pragma once

namespace zp {

// Closes every file still open and forgets them all.
void ResetFiles();

}  // namespace zp
