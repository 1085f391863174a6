/*
 * Translates what a user types, picks or clicks into ArchiveQuery values; nothing here touches the
 * database. The searches differ mainly in how they wrap the text into a Like pattern, and each
 * ends its order with artist and title. headerSort also keeps state in the captions: the mark at
 * the end of a caption tells the next click which way to sort, so the captions it returns must be
 * shown and passed back unchanged.
 */
#include "archive/archivesearch.h"

#include "archive/categoryfiles.h"
#include "archive/sqlitefunctions.h"

namespace sonavi {

QString searchPattern(const QString& text)
{
    QString pattern = text;
    pattern.replace(u'\'', u'*');
    return pattern;
}

std::optional<ArchiveQuery> quickSearchQuery(const QString& text, const QList<Field>& visibleFields)
{
    // A single character is refused, but empty text passes and searches for "**".
    if (text.size() == 1 || visibleFields.isEmpty())
        return std::nullopt;
    const QString pattern = u'*' + searchPattern(text) + u'*';
    ArchiveQuery query;
    for (Field field : visibleFields)
        query.where(ArchiveCondition::like(field, pattern));
    query.thenByArtistAndTitle();
    return query;
}

ArchiveQuery valueQuery(Field field, const QString& value)
{
    ArchiveQuery query;
    query.where(ArchiveCondition::equals(field, value)).thenByArtistAndTitle();
    return query;
}

std::optional<ArchiveQuery> valuePickQuery(const QString& category, const QString& entry)
{
    // Tested before the category, so this entry works even with a category that has no field.
    if (entry == QLatin1String(AllValuesEntry))
        return ArchiveQuery::defaultQuery();
    const auto field = categoryField(category);
    if (!field)
        return std::nullopt;
    return valueQuery(*field, entry);
}

ArchiveQuery searchWindowQuery(Field field, const QString& text)
{
    QString pattern = searchPattern(text);
    // "abba" becomes "*abba*", while "ab*ba" becomes "*ab*ba" and must match to the end. The typed
    // text is tested, not the pattern, so a star made from an apostrophe does not count.
    if (!text.contains(u'*'))
        pattern += u'*';
    ArchiveQuery query;
    query.where(ArchiveCondition::like(field, u'*' + pattern)).thenByArtistAndTitle();
    return query;
}

ArchiveCondition containsText(Field field, const QString& text)
{
    return ArchiveCondition::like(field, u'*' + likeLiteral(text) + u'*');
}

QString plainCaption(Field field)
{
    switch (field) {
    case Field::Extra1:
        return QStringLiteral("Kommentar");
    case Field::Extra2:
        return QStringLiteral("Zuletzt Gespielt");
    case Field::Extra3:
        return QStringLiteral("Track");
    case Field::Extra4:
        return QStringLiteral("BPM");
    default:
        return fieldName(field);
    }
}

QString markedCaption(Field field, bool descending)
{
    if (field == Field::Extra3)
        return plainCaption(field);
    return plainCaption(field) + (descending ? QStringLiteral(" <") : QStringLiteral(" >"));
}

std::optional<HeaderSort> headerSort(const QList<SortColumn>& columns, int column, bool restricted,
                                     const ArchiveQuery& current)
{
    if (column < 0 || column >= columns.size() || !columns[column].field)
        return std::nullopt;
    const Field field = *columns[column].field;
    // The track alone is never sorted by; while restricted, neither is the last-played time.
    if (restricted && (field == Field::Extra3 || field == Field::Extra2))
        return std::nullopt;
    // ">" marks an ascending column, so clicking it again turns it to "<"; an unmarked or "<"
    // column sorts ascending.
    const bool descending = columns[column].caption.endsWith(u'>');
    HeaderSort sort;
    for (int i = 0; i < columns.size(); ++i) {
        const SortColumn& each = columns[i];
        if (i == column)
            sort.captions << (field == Field::Extra3 ? each.caption : markedCaption(field, descending));
        else
            sort.captions << (each.field ? plainCaption(*each.field) : each.caption);
    }
    // The captions are returned without a query, and the other columns still lose their marks.
    if (field == Field::Extra3)
        return sort;
    ArchiveQuery query;
    if (restricted) {
        // Only the conditions and their join are kept; the earlier order is dropped.
        query.conditions = current.conditions;
        query.join = current.join;
    }
    query.orderBy(field, descending);
    // Unrestricted, the records of an album follow by Extra3 instead of artist and title.
    if (field == Field::Album && !restricted)
        query.orderBy(Field::Album).orderBy(Field::Extra3);
    else
        query.thenByArtistAndTitle();
    sort.query = query;
    return sort;
}

} // namespace sonavi
