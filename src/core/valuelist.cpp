/*
 * Turns a list of values into one line of bytes and back, and carries that line to and from a
 * file. Texts pass through the system encoding in both directions; quotes alone tell a text from a
 * number, so the text "12" survives as text. Reading asks for content still waiting to be written
 * before it opens the file.
 */
#include "core/valuelist.h"

#include "core/textcodec.h"
#include "core/filewrites.h"

#include <QFile>
#include <charconv>

namespace sonavi {

namespace {

QByteArray formatNumber(const QVariant& v)
{
    char buf[64];
    std::to_chars_result r;
    // A float keeps its own branch: 0.1f gives 0.1, where widened to double it would give
    // 0.10000000149011612.
    switch (v.typeId()) {
    case QMetaType::Float:
        r = std::to_chars(buf, buf + sizeof buf, v.toFloat());
        break;
    case QMetaType::Double:
        r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
        break;
    default:
        r = std::to_chars(buf, buf + sizeof buf, v.toLongLong());
        break;
    }
    return QByteArray(buf, r.ptr - buf);
}

// Types not named here, bool among them, are written as quoted text.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QVariant unquoted(const QByteArray& raw)
{
    const QByteArray t = raw.trimmed();
    if (t.isEmpty())
        return {};
    double d = 0;
    // The number must fill the whole field: 12 becomes a double, whatever number type was written,
    // while 12abc stays text.
    auto [ptr, ec] = std::from_chars(t.constData(), t.constData() + t.size(), d);
    if (ec == std::errc() && ptr == t.constData() + t.size())
        return d;
    return fromSystemBytes(t);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

QByteArray formatValueList(const QVariantList& values)
{
    QByteArray line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line.append(',');
        // An empty value leaves just its comma, an empty text leaves two quotes: empty, 3 and a"b
        // give ,3,"a""b" before the line end.
        const QVariant& v = values[i];
        if (!v.isValid() || v.isNull())
            continue;
        if (isNumber(v))
            line.append(formatNumber(v));
        else
            line.append('"').append(toSystemBytes(v.toString()).replace("\"", "\"\"")).append('"');
    }
    line.append("\r\n");
    return line;
}

QVariantList parseValueList(const QByteArray& content)
{
    QVariantList values;
    qsizetype i = 0;
    const qsizetype n = content.size();
    while (i < n) {
        while (i < n && content[i] == ' ')
            ++i;
        if (i < n && content[i] == '"') {
            // A doubled quote inside a text stands for one quote; a single one ends the text.
            QByteArray text;
            ++i;
            // Commas and line ends in here belong to the text. Without a closing quote the text
            // runs to the end of the content.
            while (i < n) {
                if (content[i] == '"') {
                    if (i + 1 < n && content[i + 1] == '"') {
                        text.append('"');
                        i += 2;
                        continue;
                    }
                    break;
                }
                text.append(content[i++]);
            }
            values.append(fromSystemBytes(text));
            // Steps over the closing quote, then drops whatever stands before the next comma or
            // line end.
            ++i;
            while (i < n && content[i] != ',' && !isLineEnd(content[i]))
                ++i;
        } else {
            qsizetype end = i;
            while (end < n && content[end] != ',' && !isLineEnd(content[end]))
                ++end;
            values.append(unquoted(content.mid(i, end - i)));
            i = end;
        }
        if (i >= n)
            break;
        if (content[i] == ',') {
            ++i;
            // A comma at the very end of the line still announces an empty value.
            if (i >= n || isLineEnd(content[i]))
                values.append(QVariant());
        }
        // A run of line ends counts as one, and a further line continues the same list.
        while (i < n && isLineEnd(content[i]))
            ++i;
    }
    return values;
}

bool writeValueListFile(const QString& path, const QVariantList& values)
{
    writeWholeFileBeside(path, formatValueList(values));
    return true;
}

std::optional<QVariantList> readValueListFile(const QString& path)
{
    // The file on disk may still hold the older values while a write is pending.
    if (const std::optional<QByteArray> pending = pendingWholeFile(path))
        return parseValueList(*pending);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseValueList(file.readAll());
}

bool isEmptyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // The number 0 is a value, and so is a text of blanks.
    return !isNumber(value) && value.toString().isEmpty();
}

QVariant valueAt(const QVariantList& values, int n) { return n >= 0 && n < values.size() ? values[n] : QVariant(); }

} // namespace sonavi
