// catalog_tool: the build's translator between the text sources under
// catalogs/ and what the program and its system read.
//
//   catalog_tool header  DESCRIPTION.cd OUTPUT.h
//   catalog_tool compile DESCRIPTION.cd TRANSLATION.ct OUTPUT.catalog
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog_description.h"
#include "catalog_writer.h"
#include "header_writer.h"
#include "translation.h"

namespace {

using namespace catalog_tool;

// Carries a finished message, usually starting with the path concerned. The helpers below throw it
// and main catches it, adds the program name and exits with 1.
struct Failure {
    std::string message;
};

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode hands the parsers the file's bytes unchanged, with no line-ending conversion on
    // systems that do it.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure{path.string() + ": cannot be read"};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    // A bare file name such as out.h has an empty parent path, so there is no directory to create.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes what is still buffered, so the test below also catches errors that only show
    // up then, such as a full disk.
    out.close();
    if (!out) {
        // A partly written file must not stay behind, where a later build step could take it for
        // finished output.
        std::filesystem::remove(path);
        throw Failure{path.string() + ": cannot be written"};
    }
}

template <typename Parse>
auto Parsed(const std::filesystem::path& path, Parse parse)
{
    try {
        return parse(ReadFile(path));
    } catch (const FormatError& error) {
        throw Failure{path.string() + ":" + std::to_string(error.line) + ": " + error.message};
    }
}

Description ReadDescription(const std::filesystem::path& path)
{
    return Parsed(path, [](const std::string& source) { return ParseDescription(source); });
}

// The include guard from the description's and the header's names:
// Zarnopicker.cd and catalog_texts.h give ZARNOPICKER_CATALOG_TEXTS_H.
std::string Guard(const std::filesystem::path& description, const std::filesystem::path& output)
{
    std::string guard;
    // The stem drops the description's extension while the header keeps its own, so my-app.cd and
    // texts.h give MY_APP_TEXTS_H. The casts matter because isalnum and toupper are undefined for
    // negative char values.
    for (char c : description.stem().string() + "_" + output.filename().string())
        guard += std::isalnum(static_cast<unsigned char>(c))
                     ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                     : '_';
    return guard;
}

void Header(const std::filesystem::path& descriptionPath, const std::filesystem::path& output)
{
    // Parsing finishes before the output is opened, so a faulty description leaves an existing
    // header untouched.
    const Description description = ReadDescription(descriptionPath);
    const std::string header =
        WriteHeader(description, Guard(descriptionPath, output), descriptionPath.filename().string());
    WriteFile(output, header.data(), header.size());
}

void Compile(const std::filesystem::path& descriptionPath, const std::filesystem::path& translationPath,
             const std::filesystem::path& output)
{
    // The description comes first because ParseTranslation looks up each identifier in it.
    const Description description = ReadDescription(descriptionPath);
    const Translation translation =
        Parsed(translationPath, [&](const std::string& source) { return ParseTranslation(source, description); });
    try {
        const std::vector<std::uint8_t> catalog = CompileCatalog(translation, description);
        WriteFile(output, catalog.data(), catalog.size());
    } catch (const CompileError& error) {
        // Unlike FormatError, this message is given no line number, only the translation's path.
        throw Failure{translationPath.string() + ": " + error.message};
    }
}

int Usage()
{
    std::fputs(
        "usage: catalog_tool header DESCRIPTION.cd OUTPUT.h\n"
        "       catalog_tool compile DESCRIPTION.cd TRANSLATION.ct OUTPUT.catalog\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // argc may be 0, and skipping a program name that isn't there would start the range past its
    // end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        if (args.size() == 3 && args[0] == "header")
            Header(args[1], args[2]);
        else if (args.size() == 4 && args[0] == "compile")
            Compile(args[1], args[2], args[3]);
        else
            return Usage();
    } catch (const Failure& failure) {
        std::fprintf(stderr, "catalog_tool: %s\n", failure.message.c_str());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        // create_directories and remove in WriteFile report their errors this way.
        std::fprintf(stderr, "catalog_tool: %s\n", error.what());
        return 1;
    }
    return 0;
}
