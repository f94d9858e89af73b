// Runs the fuzz target over every file of a corpus folder, with whatever
// compiler built it, so that each test run exercises the corpus. A file's
// name says what the reader must make of it: "sound-" a catalog with
// texts, "partial-" a catalog that kept some texts, "bad-" no catalog.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/catalog_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());

    const std::string name = path.filename().string();
    const auto catalog = zp::ParseCatalog(bytes);
    const bool expectCatalog = name.starts_with("sound-") || name.starts_with("partial-");
    if (!expectCatalog && !name.starts_with("bad-")) {
        std::fprintf(stderr, "%s: the name does not say what to expect\n", name.c_str());
        return false;
    }
    if (expectCatalog != catalog.has_value() || (catalog && catalog->texts.empty())) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), catalog ? "read with no texts or when it should not be" : "not read");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: catalog_corpus_replay CORPUS_FOLDER\n", stderr);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "%s: no corpus files\n", argv[1]);
        return 1;
    }
    std::size_t failed = 0;
    for (const auto& file : files)
        failed += Replay(file) ? 0 : 1;
    std::printf("%zu corpus files, %zu failed\n", files.size(), failed);
    return failed == 0 ? 0 : 1;
}
