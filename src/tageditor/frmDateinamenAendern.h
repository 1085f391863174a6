#pragma once
// "Dateinamen ändern": asks before the tag editor's shown file is renamed after its tags. Modeless and
// topmost; no child of the main window (the editor disables that).

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace sonavi {

class frmTagBearbeiten;

class frmDateinamenAendern : public QWidget {
    Q_OBJECT
public:
    explicit frmDateinamenAendern(frmTagBearbeiten* editor);

    // The paths of the editor's last press; the labels show them.
    void setPaths(const QString& oldPath, const QString& newPath);
    QString oldPath() const { return oldPath_; }
    QString newPath() const { return newPath_; }

    // "Datei umbenennen": renames the file beside the window, then the editor's entry and the file's archive record
    // follow.
    void Command1_Click();
    bool renaming() const { return renaming_; }

    QLabel* Label1;
    QLabel* lblDateinameAlt;
    QLabel* Label2;
    QLabel* lblDateinameNeu;
    QLabel* Label3;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refuse();

    QPointer<frmTagBearbeiten> editor_;
    QString oldPath_;
    QString newPath_;
    bool renaming_ = false;
};

} // namespace sonavi
