#include "font_warmup.h"

#include <fontconfig/fontconfig.h>

namespace zp::desktop {

namespace {

// The library keeps the configuration it loads as its current one, which
// the toolkit's own FcInit then finds in place.
void LoadConfiguration()
{
    FcInit();
}

}  // namespace

FontWarmup::FontWarmup() : loader_(LoadConfiguration)
{
}

void FontWarmup::Finish()
{
    if (loader_.joinable())
        loader_.join();
}

FontWarmup::~FontWarmup()
{
    Finish();
}

void UnloadFonts()
{
    FcFini();
}

}  // namespace zp::desktop
