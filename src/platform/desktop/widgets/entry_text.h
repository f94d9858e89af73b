// How an entry's bytes look on screen. The bytes are decoded as UTF-8;
// a byte that does not belong to a valid sequence becomes U+FFFD, and a
// control character becomes its visible symbol (U+2400 and on), so that
// nothing is dropped and every line keeps its own height. The bytes the
// program prints are never touched: this is for display only.
#pragma once

#include <QString>
#include <QByteArrayView>

namespace zp::desktop {

QString DisplayText(QByteArrayView bytes);

}  // namespace zp::desktop
