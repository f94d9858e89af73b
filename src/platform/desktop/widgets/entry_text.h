// How an entry's bytes look on screen. The bytes are decoded as UTF-8;
// a byte that does not belong to a valid sequence becomes U+FFFD, and a
// control character becomes its visible symbol (U+2400 and on), so that
// nothing is dropped and every line keeps its own height. The bytes the
// program prints are never touched: this is for display only.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>

namespace zp::desktop {

// The most characters of one entry that are decoded, measured or drawn.
// At two pixels a character they fill the widest column (see
// column_fit.h), so a line of any length costs no more than this and
// is cut where no column could show it anyway.
inline constexpr qsizetype shownCharacters = 8192;
// No character takes more bytes than this, so the first n characters of a
// text lie within its first n times this many bytes.
inline constexpr std::size_t longestCharacterBytes = 4;

QString DisplayText(QByteArrayView bytes);

// The start of a null-terminated text, as DisplayText shows it, up to
// `limit` characters; no byte past those is read. A null text is empty.
QString ShownText(const char* text, qsizetype limit = shownCharacters);

}  // namespace zp::desktop
