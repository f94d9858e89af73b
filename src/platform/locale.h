/* locale: catalogs of translated texts. */
#ifndef ZARNOPICKER_PLATFORM_LOCALE_H
#define ZARNOPICKER_PLATFORM_LOCALE_H

#include "exec.h"

struct Locale;
struct Catalog; /* opaque: only locale hands one out and takes it back */

/* Tags of OpenCatalog. */
#define OC_BuiltInLanguage (TAG_USER + 0x0301) /* language of the built-in texts */
#define OC_Version (TAG_USER + 0x0302)

struct LocaleIFace : Interface
{
    struct Catalog *OpenCatalogA(struct Locale *locale, CONST_STRPTR name, const struct TagItem *tags);
    void CloseCatalog(struct Catalog *catalog);
    /* The catalog's text for the id, or the built-in text when there is no
     * catalog or it has no such id; never NULL for a non-NULL built-in. */
    CONST_STRPTR GetCatalogStr(const struct Catalog *catalog, LONG stringNum, CONST_STRPTR builtIn);

    template <typename... Args>
    struct Catalog *OpenCatalog(struct Locale *locale, CONST_STRPTR name, Args... tags)
    {
        return OpenCatalogA(locale, name, TagList(tags...).Items());
    }
};

#endif
