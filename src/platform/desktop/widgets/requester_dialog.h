// The information requester: a modal dialog with a title, a body in a
// fixed-width font (the body is laid out in columns) and one button.
#pragma once

#include <QDialog>

#include "platform/system/window_object.h"

class QLabel;
class QPushButton;

namespace zp::desktop {

class RequesterDialog final : public QDialog {
public:
    RequesterDialog(const RequesterObject& requester, QWidget* parent);

    QLabel* Body() const { return body_; }
    QPushButton* Button() const { return button_; }

private:
    QLabel* body_ = nullptr;
    QPushButton* button_ = nullptr;
};

}  // namespace zp::desktop
