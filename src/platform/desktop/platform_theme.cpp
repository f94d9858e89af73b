#include "platform_theme.h"

#include <glib.h>

#include <cstdlib>

namespace zp::desktop {

namespace {

void DropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
}

GLogWriterOutput DropRecord(GLogLevelFlags, const GLogField*, gsize, gpointer)
{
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

}  // namespace

std::optional<std::string> PlatformThemeFor(const char* platformTheme, const char* currentDesktop)
{
    if (platformTheme != nullptr || (currentDesktop != nullptr && currentDesktop[0] != '\0'))
        return std::nullopt;
    return "gtk3";
}

void ChoosePlatformTheme()
{
    SilenceGtk();
    // GTK's own bridge to screen readers would show them a second, empty
    // application beside the toolkit's; the window is the toolkit's to
    // describe.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    if (const std::optional<std::string> theme =
            PlatformThemeFor(std::getenv("QT_QPA_PLATFORMTHEME"), std::getenv("XDG_CURRENT_DESKTOP")))
        ::setenv("QT_QPA_PLATFORMTHEME", theme->c_str(), 1);
}

}  // namespace zp::desktop
