#pragma once
// The lyrics window: the lyrics of the title started last, as plain text, green on black. The decks
// fill it on every start (loading it hidden when needed); "Lyrics einblenden" shows and closes it.

#include <QWidget>

class QPlainTextEdit;

namespace sonavi {

class frmLyrics : public QWidget {
    Q_OBJECT
public:
    explicit frmLyrics(QWidget* parent = nullptr);

    QPlainTextEdit* Text1;

    // Places the window 500 twips below the main window's top, centred over it.
    void placeOver(const QWidget& mainWindow);

signals:
    // Closed by whatever means.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace sonavi
