#pragma once
// The archive's searches as queries: the quick search over the visible grid columns, the value picked
// from a category list or the tree, the search window's filter and find, and the header sort. Each
// gives a structured ArchiveQuery (fields from the fixed list, the user's text bound as a value).

#include "archive/archivequery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace sonavi {

// A typed text as a Like pattern: every "'" stands for any run of characters ("*"); "*", "?", "#" and
// "[" keep their meaning.
QString searchPattern(const QString& text);

// The quick search: the records whose visible fields hold the text anywhere, by artist and title.
// None for a text of one character (it leaves the view as it is) or without a visible field.
std::optional<ArchiveQuery> quickSearchQuery(const QString& text, const QList<Field>& visibleFields);

// The records whose field equals value as a whole, letter case ignored, by artist and title.
ArchiveQuery valueQuery(Field field, const QString& value);
// A pick of the value picker: "<alle>" shows every record, any other entry those with that value in the
// category's field. None for an unknown category.
std::optional<ArchiveQuery> valuePickQuery(const QString& category, const QString& entry);
inline constexpr char AllValuesEntry[] = "<alle>";

// The search window's filter: field contains the text (an "*" is appended unless the text holds one).
ArchiveQuery searchWindowQuery(Field field, const QString& text);
// The search window's find: field holds the text as it is written, letter case ignored.
ArchiveCondition containsText(Field field, const QString& text);

// ---- Header sort ----

struct SortColumn {
    QString caption;
    std::optional<Field> field;
    bool visible = true;
};

// The caption a column of field shows without a sort marker.
QString plainCaption(Field field);
// The caption of the sorted column: " >" ascending, " <" descending.
QString markedCaption(Field field, bool descending);

struct HeaderSort {
    QStringList captions;              // every column's new caption
    std::optional<ArchiveQuery> query; // none: the query and its order stay
};

// A click on header column of columns. Restricted (a search or the category tree narrows the view):
// current keeps its conditions and gets the new order; else every record is shown in the new order.
// None when the click changes nothing.
std::optional<HeaderSort> headerSort(const QList<SortColumn>& columns, int column, bool restricted,
                                     const ArchiveQuery& current);

} // namespace sonavi
