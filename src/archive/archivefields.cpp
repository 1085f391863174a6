/*
 * Ties the fixed fields and tables to their SQL names, widths and storage slots. All of it rests
 * on the order of the enum Field: an enumerator's number is its index in the name list, and one
 * less is its slot in the text arrays, because Nr has no text. Records and values to write share
 * that mapping, so a new field has to be entered at the same place in the enum and the lists.
 */
#include "archive/archivefields.h"

namespace sonavi {

namespace {
// Titel (1) gives slot 0, Extra4 (12) slot 11. Nr would give -1, and the assertion stops that in
// debug builds alone, so callers must deal with Nr first.
int textIndex(Field field)
{
    Q_ASSERT(field != Field::Nr);
    return static_cast<int>(field) - 1;
}
} // namespace

const std::array<Field, FieldCount>& allFields()
{
    static const std::array<Field, FieldCount> fields {
        Field::Nr,   Field::Titel,  Field::Interpret, Field::Album,  Field::Bewertung, Field::Stil,  Field::Zeit,
        Field::Jahr, Field::Pfad,   Field::Extra1,    Field::Extra2, Field::Extra3,    Field::Extra4};
    return fields;
}

const std::array<Field, TextFieldCount>& textFields()
{
    static const std::array<Field, TextFieldCount> fields {
        Field::Titel, Field::Interpret, Field::Album,  Field::Bewertung, Field::Stil,   Field::Zeit,
        Field::Jahr,  Field::Pfad,      Field::Extra1, Field::Extra2,    Field::Extra3, Field::Extra4};
    return fields;
}

QString fieldName(Field field)
{
    static const std::array<QString, FieldCount> names {
        QStringLiteral("Nr"),        QStringLiteral("Titel"),  QStringLiteral("Interpret"), QStringLiteral("Album"),
        QStringLiteral("Bewertung"), QStringLiteral("Stil"),   QStringLiteral("Zeit"),      QStringLiteral("Jahr"),
        QStringLiteral("Pfad"),      QStringLiteral("Extra1"), QStringLiteral("Extra2"),    QStringLiteral("Extra3"),
        QStringLiteral("Extra4")};
    return names[static_cast<size_t>(field)];
}

std::optional<Field> fieldByName(QStringView name)
{
    for (Field field : allFields()) {
        // The result is the enumerator, so "pfad" from a file leads to the list's own spelling
        // "Pfad".
        if (name.compare(fieldName(field), Qt::CaseInsensitive) == 0)
            return field;
    }
    return std::nullopt;
}

QString tableName(Table table)
{
    switch (table) {
    case Table::Daten:
        return QStringLiteral("Daten");
    case Table::Player1:
        return QStringLiteral("Player1");
    case Table::Player2:
        return QStringLiteral("Player2");
    }
    return {};
}

int fieldWidth(Table table, Field field)
{
    if (field == Field::Nr)
        return 0;
    if (field == Field::Stil && table != Table::Daten)
        return 10;
    return 200;
}

QString ArchiveRecord::value(Field field) const
{
    // Number 0 means no record and reads as a null text, not as "0".
    if (field == Field::Nr)
        return nr ? QString::number(nr) : QString();
    return text[static_cast<size_t>(textIndex(field))];
}

void ArchiveRecord::set(Field field, const QString& value)
{
    // Text that is no number gives 0, which makes the record invalid.
    if (field == Field::Nr)
        nr = value.toLongLong();
    else
        text[static_cast<size_t>(textIndex(field))] = value;
}

void FieldValues::set(Field field, const QString& value)
{
    // A null or empty text also counts as set; field must not be Nr.
    text[static_cast<size_t>(textIndex(field))] = value;
}

const std::optional<QString>& FieldValues::get(Field field) const
{
    return text[static_cast<size_t>(textIndex(field))];
}

bool FieldValues::isEmpty() const
{
    return std::none_of(text.begin(), text.end(), [](const auto& v) { return v.has_value(); });
}

std::optional<Field> overlongField(Table table, const FieldValues& values)
{
    for (Field field : textFields()) {
        const auto& value = values.get(field);
        // Counts UTF-16 units: 200 pass in a field of width 200, 201 do not.
        if (value && value->size() > fieldWidth(table, field))
            return field;
    }
    return std::nullopt;
}

QString leftChars(const QString& text, int count)
{
    if (text.size() <= count)
        return text;
    // With a letter followed by a surrogate pair and count 2, the second unit is the pair's first
    // half, so the letter alone is returned. The test for count > 0 keeps the index from going
    // below 0.
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

} // namespace sonavi
