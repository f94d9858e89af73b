// An entry's bytes as the toolkit's text, shown as on every screen (see
// shown_text.h), and no more of a long entry than a column can show.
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
