/*
 * Turns a list of conditions and sort keys into SQL text over Daten, with the values kept apart.
 * The builder calls append to conditions and order and return the query, so they chain. The two
 * statement builders both take their WHERE text from whereSql, and boundValues must be bound in
 * the order it gives, because each condition leaves exactly one "?" there.
 */
#include "archive/archivequery.h"

#include "archive/archiveschema.h"
#include "archive/sqlitefunctions.h"

namespace sonavi {

namespace {

// "Zuletzt Gespielt" holds "dd.mm.yyyy, hh:mm Uhr": it sorts by the moment it names, year first, and a text of
// another shape (none yet) before every date. The stored text stays as other tools read it.
QString lastPlayedOrder()
{
    // "05.03.2021, 14:07 Uhr" becomes "1202103051407"; the leading 1 or 0 keeps dates behind texts
    // of another shape.
    return QStringLiteral("(CASE WHEN Extra2 GLOB '[0-9][0-9].[0-9][0-9].[0-9][0-9][0-9][0-9], [0-9][0-9]:[0-9][0-9]*' "
                          "THEN '1' || substr(Extra2, 7, 4) || substr(Extra2, 4, 2) || substr(Extra2, 1, 2) "
                          "|| substr(Extra2, 13, 2) || substr(Extra2, 16, 2) ELSE '0' || ifnull(Extra2, '') END)");
}

} // namespace

ArchiveQuery ArchiveQuery::defaultQuery()
{
    ArchiveQuery query;
    query.thenByArtistAndTitle();
    return query;
}

ArchiveQuery& ArchiveQuery::where(const ArchiveCondition& condition)
{
    conditions.append(condition);
    return *this;
}

ArchiveQuery& ArchiveQuery::orderBy(Field field, bool descending)
{
    order.append({field, descending});
    return *this;
}

ArchiveQuery& ArchiveQuery::thenByArtistAndTitle()
{
    return orderBy(Field::Interpret).orderBy(Field::Titel);
}

QString ArchiveQuery::whereSql() const
{
    QStringList terms;
    for (const ArchiveCondition& condition : conditions) {
        const QString name = fieldName(condition.field);
        if (condition.match == ArchiveCondition::Match::Like)
            terms << QStringLiteral("%1(%2, ?)").arg(QLatin1String(LikeFunctionName), name);
        else
            terms << QStringLiteral("%1 = ? COLLATE %2").arg(name, QLatin1String(GermanCollationName));
    }
    // The terms carry no outer parentheses, so a statement that adds a condition of its own must
    // wrap them, or an OR list would bind differently.
    return terms.join(join == Join::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

QString ArchiveQuery::countSql() const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Daten");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereSql();
    return sql;
}

QString ArchiveQuery::selectSql(const QString& columns, bool reversed, int limit, bool scan, int offset) const
{
    QString sql = QStringLiteral("SELECT %1 FROM Daten").arg(columns);
    if (scan)
        sql += QStringLiteral(" NOT INDEXED");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereSql();
    QStringList keys;
    for (const ArchiveSortKey& key : order) {
        // Artist and title sort by the keys the archive keeps of them: the same order, and the order index.
        QString term = key.field == Field::Extra2 ? lastPlayedOrder()
                                                  : sortKeyColumn(key.field).value_or(fieldName(key.field));
        // The key columns get no collation, as the plain index over them could not serve such a
        // term; Nr is a number and needs none.
        if (key.field != Field::Nr && !sortKeyColumn(key.field))
            term += QStringLiteral(" COLLATE ") + QLatin1String(GermanCollationName);
        // Reversing flips each key: a descending key read in reverse becomes ascending.
        if (key.descending != reversed)
            term += QStringLiteral(" DESC");
        keys << term;
    }
    // The number settles ties, and flips too, so that the reversed order is the exact mirror.
    keys << (reversed ? QStringLiteral("Nr DESC") : QStringLiteral("Nr"));
    sql += QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    // SQLite accepts OFFSET only after a LIMIT.
    if (limit >= 0 && offset > 0)
        sql += QStringLiteral(" OFFSET %1").arg(offset);
    return sql;
}

QVariantList ArchiveQuery::boundValues() const
{
    QVariantList values;
    for (const ArchiveCondition& condition : conditions)
        values << condition.value;
    return values;
}

} // namespace sonavi
