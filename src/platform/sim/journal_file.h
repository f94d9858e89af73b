// Where the journal goes: a file, written line by line and flushed at once
// so that a run that stops abruptly still leaves every line; or nowhere.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zp::sim {

class JournalFile {
public:
    JournalFile() = default;  // keeps nothing
    // Empty on failure, with the reason in *error.
    static std::optional<JournalFile> Open(const std::string& path, std::string* error);

    void Write(std::string_view line);
    bool Keeps() const { return file_ != nullptr; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace zp::sim
