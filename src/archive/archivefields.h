#pragma once
// The fixed field list of the archive table Daten and the playlist tables Player1 and Player2.
// Every field name that reaches SQL comes from here; names from users or files are looked up with
// fieldByName and refused when they are not in the list.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace sonavi {

enum class Field { Nr, Titel, Interpret, Album, Bewertung, Stil, Zeit, Jahr, Pfad, Extra1, Extra2, Extra3, Extra4 };

inline constexpr int FieldCount = 13;
inline constexpr int TextFieldCount = 12;

// All fields in table order, Nr first.
const std::array<Field, FieldCount>& allFields();
// The twelve text fields in table order.
const std::array<Field, TextFieldCount>& textFields();

QString fieldName(Field field);
// The field whose name equals name regardless of letter case; none for any other text.
std::optional<Field> fieldByName(QStringView name);

enum class Table { Daten, Player1, Player2 };

QString tableName(Table table);
// Width of a text field in characters (0 for Nr): 200, but Stil of the playlist tables holds 10.
int fieldWidth(Table table, Field field);

// The import takes at most this many characters of a rating.
inline constexpr int BewertungImportWidth = 50;

// One record of Daten or of a playlist table. A null text is a field never set (SQL NULL), which the
// engine's Like never matches; an empty text is a set, empty field.
struct ArchiveRecord {
    qint64 nr = 0; // 0: no record
    std::array<QString, TextFieldCount> text;

    QString value(Field field) const;
    void set(Field field, const QString& value);
    bool isValid() const { return nr != 0; }
};

// The text fields to write: each set field gets its value, unset ones are left alone.
struct FieldValues {
    std::array<std::optional<QString>, TextFieldCount> text;

    void set(Field field, const QString& value);
    const std::optional<QString>& get(Field field) const;
    bool isEmpty() const;
};

// The first field of values that is longer than its width in table, if any.
std::optional<Field> overlongField(Table table, const FieldValues& values);

// The first count characters of text, never splitting a surrogate pair.
QString leftChars(const QString& text, int count);

} // namespace sonavi
