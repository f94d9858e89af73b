/*
 * Builds a modal box from a requester's title, body and button texts, all read once in the
 * constructor. The body is converted line by line and gets a font checked by measurement; pressing
 * the button accepts the dialog.
 */
#include "requester_dialog.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "entry_text.h"
#include "main_window_view.h"

namespace zp::desktop {

namespace {

// The body keeps its newlines; other control characters are shown.
QString BodyText(const std::string& text)
{
    QString shown;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // A trailing newline survives: for "a\n" the second pass starts at 2, the text's size,
        // adds an empty piece and returns.
        const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        shown += DisplayText(QByteArrayView(text.data() + start, static_cast<qsizetype>(length)));
        if (end == std::string::npos)
            return shown;
        shown += QLatin1Char('\n');
        start = end + 1;
    }
}

bool EvenlySpaced(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Compares a narrow letter with a wide one; in a proportional font their advances differ.
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

// The desktop's fixed-width font, or any the font system finds when the
// desktop names none that really is.
QFont FixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (EvenlySpaced(font))
        return font;
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

RequesterDialog::RequesterDialog(const RequesterObject& requester, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DisplayText(QByteArrayView(requester.TitleText().c_str())));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    body_ = new QLabel(BodyText(requester.BodyText()), this);
    body_->setFont(FixedFont());
    // Left to itself the label guesses the format, and a body that looks like HTML would be
    // rendered as markup.
    body_->setTextFormat(Qt::PlainText);
    body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(body_);
    button_ = new QPushButton(MnemonicLabel(requester.GadgetText().c_str()), this);
    button_->setDefault(true);
    column->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, &QDialog::accept);
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zp::desktop
