#pragma once
// The archive grid's column editor: the hidden columns (kept in alphabetical order) and the visible ones
// (in grid order) as two lists of display names, the buttons' operations on them, and the columns that
// the grid is rebuilt with on "OK".

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sonavi {

struct Config;

// A column of the archive grid as the editor reads it and rebuilds it.
struct EditorColumn {
    QString caption;
    QString dataField;
    std::optional<double> width; // twips; none: the width a new grid column has
    bool visible = true;
};

// Extra1 to Extra4 are shown as "Kommentar", "Zuletzt Gespielt", "Track" and "BPM"; every other field by
// its name. columnField is the inverse.
QString columnDisplayName(const QString& field);
QString columnField(const QString& displayName);

// The width stored in the settings for grid position n ("MA" n, "Width"), whenMissing when nothing is
// stored there; none when it is not a number.
std::optional<double> storedColumnWidth(const Config& settings, int position, double whenMissing);

class ColumnEditor {
public:
    // SpaltenListenFuellen: the names of the grid's columns, hidden ones sorted in, visible ones in order.
    void fill(const QList<EditorColumn>& gridColumns);

    const QStringList& hidden() const { return hidden_; }
    const QStringList& visible() const { return visible_; }
    int hiddenSelection() const { return hiddenSelection_; }
    int visibleSelection() const { return visibleSelection_; }
    // ">>" and "<<"; the move buttons and "Standard" stay enabled.
    bool showEnabled() const { return showEnabled_; }
    bool hideEnabled() const { return hideEnabled_; }

    // A click in List1 or List2 selects the row (-1: none) and enables the list's buttons.
    void clickHidden(int row);
    void clickVisible(int row);

    enum class Outcome { Done, TooFewVisible };
    void SpalteEinblenden();          // ">>"
    Outcome SpalteAusblenden();       // "<<": TooFewVisible while two or fewer columns are visible
    void SpalteNachUnten();
    void SpalteNachOben();
    void SpaltenStandard();

    // SpaltenUebernehmen: the visible columns in order with the width stored for their new position (the
    // column's width in the grid, or its first-start default, where none is stored), then the hidden ones,
    // 1000 twips wide.
    QList<EditorColumn> columns(
        const std::function<std::optional<double>(int position, double whenMissing)>& storedWidth) const;

private:
    void addHidden(const QString& name);

    QStringList hidden_;
    QStringList visible_;
    QHash<QString, double> presentWidths_; // by display name, as fill() found them
    int hiddenSelection_ = -1;
    int visibleSelection_ = -1;
    bool showEnabled_ = false;
    bool hideEnabled_ = false;
};

} // namespace sonavi
