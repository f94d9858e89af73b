#include "platform_theme.h"

#include <QLibraryInfo>
#include <dlfcn.h>
#include <glib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

namespace zp::desktop {

namespace {

// GTK keeps a connection of its own to the display. When that breaks,
// GTK says so and ends the process with a failure status from within its
// event source; the display is gone for the window too, so the picker
// ends first, as its close gadget would, with status 0 (see
// widgets/display_watch.h for the toolkit's own connection).
bool GtkLostDisplay(const gchar* domain, const gchar* message)
{
    if (domain == nullptr || message == nullptr || std::strcmp(domain, "Gdk") != 0)
        return false;
    for (const char* lastWord :
         {"Error reading events from display", "Error flushing display", "Lost connection to Wayland compositor"})
        if (std::strncmp(message, lastWord, std::strlen(lastWord)) == 0)
            return true;
    return false;
}

void EndIfGtkLostDisplay(const gchar* domain, const gchar* message)
{
    if (!GtkLostDisplay(domain, message))
        return;
    std::fflush(stdout);
    ::_exit(0);
}

void DropMessage(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer)
{
    EndIfGtkLostDisplay(domain, message);
}

GLogWriterOutput DropRecord(GLogLevelFlags, const GLogField* fields, gsize count, gpointer)
{
    const gchar* domain = nullptr;
    const gchar* message = nullptr;
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = static_cast<const gchar*>(fields[i].value);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
            message = static_cast<const gchar*>(fields[i].value);
    }
    EndIfGtkLostDisplay(domain, message);
    return G_LOG_WRITER_HANDLED;
}

// The GTK theme, whoever asks for it, writes its warnings (a locale the C
// library lacks, say) through the main loop library's log, which goes to
// standard error; they go nowhere, as the toolkit's own messages do. The
// writer may be set only once.
void SilenceGtk()
{
    static bool silenced = false;
    if (silenced)
        return;
    silenced = true;
    g_log_set_default_handler(DropMessage, nullptr);
    g_log_set_writer_func(DropRecord, nullptr, nullptr);
}

bool ThemeInstalled(const std::string& theme)
{
    const std::filesystem::path plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    std::error_code ignored;
    return std::filesystem::exists(plugins / "platformthemes" / ("libq" + theme + ".so"), ignored);
}

// The GTK theme starts GTK, which ends the process when it cannot reach
// the display: the toolkit would go on without one (see qt_session.h),
// GTK would not. GTK is started here first, on the display the toolkit
// is to use, and its theme is asked for only where that worked; the
// theme's own start then finds GTK running. The library stays loaded:
// the theme uses it.
bool GtkReaches(const std::string& platform)
{
    void* gtk = ::dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (gtk == nullptr)
        return false;
    using InitCheck = int (*)(int*, char***);
    const auto initCheck = reinterpret_cast<InitCheck>(::dlsym(gtk, "gtk_init_check"));
    if (initCheck == nullptr)
        return false;
    // Unless the user chose one, GTK takes the kind of display the toolkit
    // takes. It draws nothing here, so it need not find the display's
    // OpenGL driver, a search that costs the start time and memory.
    ::setenv("GDK_BACKEND", platform == "wayland" ? "wayland" : "x11", 0);
    ::setenv("GDK_GL", "disable", 0);
    return initCheck(nullptr, nullptr) != 0;
}

bool Given(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

bool AnyFileExists(const std::vector<std::string>& paths)
{
    std::error_code ignored;
    for (const std::string& path : paths)
        if (std::filesystem::exists(path, ignored))
            return true;
    return false;
}

// A settings manager owns the selection of the display's screen; GTK reads
// its theme, colour scheme and font from it.
bool SettingsManagerRuns(xcb_connection_t* x11)
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (x11 == nullptr || xcb_parse_display(std::getenv("DISPLAY"), &host, &display, &screen) == 0)
        return false;
    std::free(host);
    const std::string name = "_XSETTINGS_S" + std::to_string(screen);
    using Reply = std::unique_ptr<void, decltype(&std::free)>;
    const Reply atom(xcb_intern_atom_reply(
                         x11, xcb_intern_atom(x11, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr),
                     &std::free);
    const auto* interned = static_cast<const xcb_intern_atom_reply_t*>(atom.get());
    if (interned == nullptr || interned->atom == XCB_ATOM_NONE)
        return false;
    const Reply owner(xcb_get_selection_owner_reply(x11, xcb_get_selection_owner(x11, interned->atom), nullptr),
                      &std::free);
    const auto* owned = static_cast<const xcb_get_selection_owner_reply_t*>(owner.get());
    return owned != nullptr && owned->owner != XCB_WINDOW_NONE;
}

// Whether anything tells GTK to look other than its default way.
bool GtkSettingsSaySomething(const std::string& platform, xcb_connection_t* x11)
{
    if (platform == "wayland" || Given(std::getenv("GTK_THEME")))
        return true;
    return AnyFileExists(GtkSettingsFiles(std::getenv("GTK_DATA_PREFIX"), std::getenv("XDG_CONFIG_DIRS"),
                                          std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))) ||
           SettingsManagerRuns(x11);
}

}  // namespace

std::optional<std::string> PlatformThemeFor(const char* platformTheme, const char* currentDesktop)
{
    if (platformTheme != nullptr || Given(currentDesktop))
        return std::nullopt;
    return "gtk3";
}

std::vector<std::string> GtkSettingsFiles(const char* dataPrefix, const char* configDirs, const char* configHome,
                                          const char* home)
{
    constexpr std::string_view settings = "/gtk-3.0/settings.ini";
    std::vector<std::string> files{(Given(dataPrefix) ? std::string(dataPrefix) : "/usr") + "/share" +
                                       std::string(settings),
                                   "/etc" + std::string(settings)};
    const std::string_view dirs = Given(configDirs) ? std::string_view(configDirs) : "/etc/xdg";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (end > start)
            files.push_back(std::string(dirs.substr(start, end - start)) + std::string(settings));
        start = end + 1;
    }
    std::string userDir;
    if (Given(configHome))
        userDir = configHome;
    else if (Given(home))
        userDir = std::string(home) + "/.config";
    if (!userDir.empty()) {
        files.push_back(userDir + std::string(settings));
        files.push_back(userDir + "/gtk-3.0/gtk.css");
    }
    return files;
}

ThemeChoice ChoosePlatformTheme(const std::string& platform, xcb_connection_t* x11)
{
    SilenceGtk();
    // GTK's own bridge to screen readers would show them a second, empty
    // application beside the toolkit's; the window is the toolkit's to
    // describe.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    const std::optional<std::string> theme =
        PlatformThemeFor(std::getenv("QT_QPA_PLATFORMTHEME"), std::getenv("XDG_CURRENT_DESKTOP"));
    if (!theme || !ThemeInstalled(*theme))
        return ThemeChoice::Toolkit;
    if (!GtkSettingsSaySomething(platform, x11))
        return ThemeChoice::GtkDefault;
    if (!GtkReaches(platform))
        return ThemeChoice::Toolkit;
    ::setenv("QT_QPA_PLATFORMTHEME", theme->c_str(), 1);
    return ThemeChoice::Gtk;
}

}  // namespace zp::desktop
