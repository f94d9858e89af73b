/*
 * Opens a journal file and writes lines to it, handing each to the system before the call returns.
 */
#include "journal_file.h"

#include <cerrno>
#include <cstring>

namespace zp::sim {

std::optional<JournalFile> JournalFile::Open(const std::string& path, std::string* error) {
    // Mode "w" empties a file already at this path.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        *error = "cannot write the journal " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    JournalFile journal;
    journal.file_.reset(file);
    return journal;
}

void JournalFile::Write(std::string_view line) {
    // A default-constructed journal has no file, so its lines are dropped.
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

}  // namespace zp::sim
