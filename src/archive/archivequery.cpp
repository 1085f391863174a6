#include "archive/archivequery.h"

#include "archive/sqlitefunctions.h"

namespace sonavi {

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
    return terms.join(join == Join::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

QString ArchiveQuery::selectSql(const QString& columns) const
{
    QString sql = QStringLiteral("SELECT %1 FROM Daten").arg(columns);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereSql();
    QStringList keys;
    for (const ArchiveSortKey& key : order) {
        QString term = fieldName(key.field);
        if (key.field != Field::Nr)
            term += QStringLiteral(" COLLATE ") + QLatin1String(GermanCollationName);
        if (key.descending)
            term += QStringLiteral(" DESC");
        keys << term;
    }
    keys << QStringLiteral("Nr");
    return sql + QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

QVariantList ArchiveQuery::boundValues() const
{
    QVariantList values;
    for (const ArchiveCondition& condition : conditions)
        values << condition.value;
    return values;
}

} // namespace sonavi
