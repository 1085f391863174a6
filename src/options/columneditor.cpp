/*
 * Keeps the state behind an editor that shows, hides and reorders the columns of a grid. fill
 * splits the columns into a visible list, whose order is the column order, and a sorted hidden
 * list; clicks select a row, the move methods change the lists, and columns turns the result back
 * into field names and widths. In between, columns go by their display names, translated through
 * one small table on the way in and out.
 */
#include "options/columneditor.h"

#include "core/settings.h"
#include "core/statefiles.h"

#include <array>
#include <utility>

namespace sonavi {

namespace {

constexpr double kHiddenColumnWidth = 1000;
constexpr double kGridColumnWidth = 500; // a new grid column's width

const std::array<std::pair<const char*, const char*>, 4> kOwnNames {{
    {"Extra1", "Kommentar"}, {"Extra2", "Zuletzt Gespielt"}, {"Extra3", "Track"}, {"Extra4", "BPM"},
}};

} // namespace

QString columnDisplayName(const QString& field)
{
    for (const auto& [name, display] : kOwnNames)
        if (field == QLatin1String(name))
            return QString::fromUtf8(display);
    return field;
}

// Reverse of columnDisplayName: Extra4 is shown as BPM, and BPM leads back to Extra4. Names
// outside the table pass unchanged both ways.
QString columnField(const QString& displayName)
{
    for (const auto& [name, display] : kOwnNames)
        if (displayName == QLatin1String(display))
            return QString::fromLatin1(name);
    return displayName;
}

std::optional<double> storedColumnWidth(const Config& settings, int position, double whenMissing)
{
    // The fallback goes in as text and has the same form as a stored value. Text that is not a
    // number gives no width at all rather than 0.
    const std::optional<QString> text = readSetting(settings, QStringLiteral("MA%1").arg(position),
                                                    QStringLiteral("Width"), QString::number(whenMissing, 'g', 9));
    bool ok = false;
    const double width = text ? text->trimmed().toDouble(&ok) : 0;
    return ok ? std::optional<double>(width) : std::nullopt;
}

void ColumnEditor::addHidden(const QString& name)
{
    // The list box sorts without regard to letter case.
    auto at = std::find_if(hidden_.begin(), hidden_.end(), [&](const QString& other) {
        return QString::compare(name, other, Qt::CaseInsensitive) < 0;
    });
    // Goes in before the first entry that sorts after it, behind an equal one, or at the end; the
    // list must already be sorted.
    hidden_.insert(at, name);
}

void ColumnEditor::fill(const QList<EditorColumn>& gridColumns)
{
    hidden_.clear();
    visible_.clear();
    presentWidths_.clear();
    hiddenSelection_ = visibleSelection_ = -1;
    for (const EditorColumn& column : gridColumns) {
        const QString name = columnDisplayName(column.dataField);
        if (column.width)
            presentWidths_.insert(name, *column.width);
        if (column.visible)
            visible_.append(name);
        else
            addHidden(name);
    }
}

void ColumnEditor::clickHidden(int row)
{
    // A row outside the list clears the selection but still sets showEnabled_; SpalteEinblenden
    // then finds nothing selected and takes it back.
    hiddenSelection_ = row >= 0 && row < hidden_.size() ? row : -1;
    showEnabled_ = true;
}

void ColumnEditor::clickVisible(int row)
{
    visibleSelection_ = row >= 0 && row < visible_.size() ? row : -1;
    hideEnabled_ = true;
}

void ColumnEditor::SpalteEinblenden()
{
    if (hiddenSelection_ < 0) {
        showEnabled_ = false;
        return;
    }
    visible_.append(hidden_.takeAt(hiddenSelection_));
    hiddenSelection_ = -1;
}

ColumnEditor::Outcome ColumnEditor::SpalteAusblenden()
{
    // Checked before the selection: with two visible columns the answer is TooFewVisible even if
    // nothing is selected, so hiding leaves at least two.
    if (visible_.size() < 3)
        return Outcome::TooFewVisible;
    if (visibleSelection_ < 0)
        return Outcome::Done;
    addHidden(visible_.takeAt(visibleSelection_));
    visibleSelection_ = -1;
    return Outcome::Done;
}

void ColumnEditor::SpalteNachUnten()
{
    const int k = visibleSelection_;
    if (k < 0 || k >= visible_.size() - 1)
        return;
    visible_.swapItemsAt(k, k + 1);
    // The selection follows the moved column, so repeated calls carry it on to the end.
    visibleSelection_ = k + 1;
}

void ColumnEditor::SpalteNachOben()
{
    const int k = visibleSelection_;
    if (k <= 0)
        return;
    visible_.swapItemsAt(k, k - 1);
    visibleSelection_ = k - 1;
}

void ColumnEditor::SpaltenStandard()
{
    hidden_.clear();
    for (const char* name : {"Zuletzt Gespielt", "Pfad", "Track", "BPM"})
        addHidden(QString::fromUtf8(name));
    visible_ = {QStringLiteral("Titel"), QStringLiteral("Interpret"), QStringLiteral("Album"),
                QStringLiteral("Bewertung"), QStringLiteral("Kommentar"), QStringLiteral("Stil"),
                QStringLiteral("Jahr"), QStringLiteral("Zeit")};
    hiddenSelection_ = visibleSelection_ = -1;
}

QList<EditorColumn> ColumnEditor::columns(
    const std::function<std::optional<double>(int position, double whenMissing)>& storedWidth) const
{
    QList<EditorColumn> result;
    for (int i = 0; i < visible_.size(); ++i) {
        // A position never saved (a fresh install) keeps the column as wide as it is now.
        const double present = presentWidths_.value(visible_[i], i < 8 ? kDefaultColumnWidths[i] : kGridColumnWidth);
        // The stored width belongs to the position, not to the column: the third visible column
        // asks for position 2, whichever it is. Without a present width the first eight positions
        // offer kDefaultColumnWidths and later ones 500. An empty answer is passed on as no width.
        result.append({visible_[i], columnField(visible_[i]), storedWidth(i, present), true});
    }
    for (const QString& name : hidden_)
        result.append({name, columnField(name), kHiddenColumnWidth, false});
    return result;
}

} // namespace sonavi
