// A stream (a pipe, FIFO, socket or character device) read to its end into
// an unlinked temporary file, so that it can be sized and read like the
// regular file it then is.
#pragma once

#include <cstdint>
#include <string>

namespace zp {

struct Spool {
    enum class Outcome {
        Kept,     // fd holds the whole stream, positioned at its start
        TooLong,  // the stream passed the limit; nothing of it is kept
        Failed,   // no temporary file, or reading or writing failed
    };
    Outcome outcome = Outcome::Failed;
    int fd = -1;  // the caller's to close; -1 unless Kept
};

// Reads source until its end. Reading stops at the first byte past longest,
// and the spool is then given back at once, so it never holds more than
// longest bytes. The temporary file lies in directory and has no name, so
// nothing is left behind whatever becomes of the process.
Spool SpoolStream(int source, std::int64_t longest, const std::string& directory);

// The spool where the folder's file system makes no file without a name:
// a named file in directory that loses its name as soon as it is made.
// Its descriptor, or -1.
int SpoolFileUnlinkedAtOnce(const std::string& directory);

}  // namespace zp
