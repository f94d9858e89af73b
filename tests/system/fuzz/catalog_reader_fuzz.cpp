// libFuzzer target: any bytes through the catalog reader. Besides never
// crashing or reading past the input (the sanitizers watch that), what the
// reader hands back must be fit to show: C strings of valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/catalog_file.h"

namespace {

bool IsShowableText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0)
            return false;
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto catalog = zp::ParseCatalog({data, size});
    if (!catalog)
        return 0;
    if (size > zp::MaxCatalogFileSize || !IsShowableText(catalog->language) || !IsShowableText(catalog->version))
        std::abort();
    for (const auto& [id, text] : catalog->texts)
        if (!IsShowableText(text))
            std::abort();
    return 0;
}
