#pragma once
// What the archive shows: a query over Daten as a structure, never as pasted text. Fields come only
// from the fixed field list, values travel as bound parameters, and the text comparisons use the
// engine's rules (sqlitefunctions.h): Like patterns and case-insensitive, German-ordered texts.

#include "archive/archivefields.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace sonavi {

struct ArchiveCondition {
    enum class Match {
        Like,   // the value is a pattern of the engine's Like ("*", "?", "#", "[...]")
        Equals, // the value itself, letter case ignored
    };
    Field field = Field::Titel;
    Match match = Match::Equals;
    QString value;

    static ArchiveCondition like(Field field, const QString& pattern) { return {field, Match::Like, pattern}; }
    static ArchiveCondition equals(Field field, const QString& value) { return {field, Match::Equals, value}; }
    bool operator==(const ArchiveCondition&) const = default;
};

struct ArchiveSortKey {
    Field field = Field::Interpret;
    bool descending = false;
    bool operator==(const ArchiveSortKey&) const = default;
};

class ArchiveQuery {
public:
    enum class Join { Or, And };

    // "Select * From Daten Order By Interpret, Titel": every record, by artist, then title.
    static ArchiveQuery defaultQuery();

    QList<ArchiveCondition> conditions; // none: every record
    Join join = Join::Or;               // how the conditions are joined
    QList<ArchiveSortKey> order;

    ArchiveQuery& where(const ArchiveCondition& condition);
    ArchiveQuery& orderBy(Field field, bool descending = false);
    // The default tail of every archive order: artist, then title.
    ArchiveQuery& thenByArtistAndTitle();

    // The statement "SELECT <columns> FROM Daten [WHERE ...] [ORDER BY ...]" with "?" for every value;
    // records of equal sort keys keep the order of their numbers. Reversed gives the same records from
    // the last one back; a limit of 0 or more keeps only that many, after skipping offset of them.
    // scan reads the table in its stored order and sorts the matches, never walking an index: for few
    // matches among many records, where an index walk would visit most records one by one.
    QString selectSql(const QString& columns, bool reversed = false, int limit = -1, bool scan = false,
                      int offset = 0) const;
    // "SELECT COUNT(*) FROM Daten [WHERE ...]".
    QString countSql() const;
    QVariantList boundValues() const;
    // The WHERE condition alone ("" without conditions), for statements that add their own.
    QString whereSql() const;

    bool operator==(const ArchiveQuery&) const = default;
};

} // namespace sonavi
