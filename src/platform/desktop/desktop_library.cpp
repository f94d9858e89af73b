#include "desktop_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace zp::desktop {

namespace {

using Entry = const DesktopScreenLibrary* (*)();

const DesktopScreenLibrary* Load()
{
    void* entry = ::dlsym(RTLD_DEFAULT, desktopScreenEntry);
    if (entry == nullptr) {
        std::error_code failed;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
        if (failed)
            return nullptr;
        // The library's path from the program's folder, the same in the
        // build tree as installed (see CMakeLists.txt).
        void* library = ::dlopen((program.parent_path() / ZP_DESKTOP_LIBRARY).c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (library == nullptr)
            return nullptr;
        entry = ::dlsym(library, desktopScreenEntry);
    }
    return entry != nullptr ? reinterpret_cast<Entry>(entry)() : nullptr;
}

}  // namespace

const DesktopScreenLibrary* DesktopLibrary()
{
    static const DesktopScreenLibrary* const loaded = Load();
    return loaded;
}

}  // namespace zp::desktop
