#pragma once
// "Wiedergabeliste löschen": lists the saved playlists (".wil") of the data folder's "Wiedergabeliste"
// and deletes the selected ones for good after a question for each.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace sonavi {

class frmWLloeschen : public QDialog {
    Q_OBJECT
public:
    explicit frmWLloeschen(const QString& dataFolder, QWidget* parent = nullptr);

    // The folder listed: the subfolder "Wiedergabeliste" of the data folder.
    QString folder() const;

    QListWidget* File1;
    QLabel* Label1;
    QPushButton* Command1; // "Löschen"
    QPushButton* Command2; // "Beenden"

    // Re-reads the folder into File1 and the count into Label1.
    void refresh();
    // Click of Command1: asks about each selected file, from the first to the last, and deletes it on
    // "Yes"; then refresh.
    void Command1_Click();

private:
    // The file names File1 lists, in its order.
    QStringList names_;
    QString dataFolder_;
};

} // namespace sonavi
