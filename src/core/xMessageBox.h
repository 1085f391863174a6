#pragma once

#include "core/seams.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace sonavi {

// The program's own modal question window: a title strip, a text and up to three buttons whose
// captions the caller chooses. Callers reach it through seams().dialogs->messageWindow().
class xMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit xMessageBox(QWidget* parent = nullptr);

    // Fills the window from the request (each visible button shows its caption as tool tip). A text taller
    // than the design's room makes the window taller, so that none of its lines is cut.
    void prepare(const MessageWindowRequest& request);
    // The text shown, the window grown to it.
    void showText(const QString& text);
    // The caption of the button pressed; "" until one is pressed.
    QString result() const { return result_; }

    // Shows a fresh window modally and returns the caption pressed, "" when closed without a button.
    static QString ShowMe(QWidget* parent, const MessageWindowRequest& request);

private:
    QFrame* Shape1_;
    QLabel* lblTitel_;
    QLabel* lblText_;
    QPushButton* Command1_[3];
    QString result_;
};

} // namespace sonavi
