/*
 * Reads the entries of category files, either trimmed for the criteria or just as stored, and
 * sorts values for display on request.
 */
#include "automation/autodjcriteria.h"

#include "archive/categoryfiles.h"
#include "archive/sqlitefunctions.h"
#include "core/trimblanks.h"

#include <QFileInfo>
#include <algorithm>

namespace sonavi {

std::optional<QStringList> criterionValues(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QStringList values;
    for (const QString& entry : readCategoryFile(path).value_or(QStringList()))
        values << trimBlanks(entry);
    return values;
}

QStringList valueListOrder(QStringList values)
{
    // Stable, so values that germanCompare holds equal, such as two that differ only in letter
    // case, keep their given order.
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return germanCompare(a, b) < 0; });
    return values;
}

QStringList storedCriterionValues(const QString& path)
{
    return readCategoryFile(path).value_or(QStringList());
}

} // namespace sonavi
