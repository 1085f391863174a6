/*
 * Gives each error number its German sentence for the user, through one switch over the
 * enumerators.
 */
#include "platform/tags/errors.h"

namespace sonavi::platform::tags {

QString errorText(TagError error)
{
    // There is no default label, so a compiler can warn when a new enumerator has no text here.
    // Each case returns, and only a value without a case gets to the line after the switch.
    switch (error) {
    // Success reads as the empty text, so a caller can show the result without testing for None
    // first.
    case TagError::None: return {};
    case TagError::FileNotFound: return QStringLiteral("Die Datei wurde nicht gefunden.");
    case TagError::FileUnreadable: return QStringLiteral("Die Datei kann nicht gelesen werden.");
    case TagError::UnknownFormat: return QStringLiteral("Unbekanntes oder beschädigtes Dateiformat.");
    case TagError::ReadOnly: return QStringLiteral("Die Datei ist schreibgeschützt.");
    // changeFileNow starts from this error, so its text also stands for a change that returned
    // false without naming a reason. It says nothing about the state of the file.
    case TagError::WriteFailed: return QStringLiteral("Die Tags konnten nicht in die Datei geschrieben werden.");
    case TagError::TagKindUnsupported: return QStringLiteral("Dieses Dateiformat kann diese Tag-Art nicht aufnehmen.");
    case TagError::NoCurrentFile: return QStringLiteral("Es ist keine Datei geöffnet.");
    case TagError::BadByteArray: return QStringLiteral("Die angegebene Länge passt nicht zum Datenfeld.");
    case TagError::PictureFileUnreadable: return QStringLiteral("Die Bilddatei kann nicht gelesen werden.");
    case TagError::TagNotAtStart:
        return QStringLiteral("Das ID3v2-Tag steht nicht am Anfang der Datei; die Datei wird nicht verändert.");
    case TagError::StreamUnsupported:
        return QStringLiteral("Die Datei enthält keinen Datenstrom, in dem sich das ändern lässt.");
    case TagError::MalformedTag: return QStringLiteral("Das Tag ist beschädigt oder unvollständig.");
    case TagError::IndexOutOfRange: return QStringLiteral("Die Nummer liegt außerhalb des gültigen Bereichs.");
    case TagError::ValueOutOfRange: return QStringLiteral("Der Wert liegt außerhalb des gültigen Bereichs.");
    case TagError::TocRefused: return QStringLiteral("Eine Änderung am Tag wurde abgelehnt.");
    case TagError::SaveNotVerified:
        return QStringLiteral("Die gespeicherten Tags lesen sich anders zurück, als sie geschrieben wurden.");
    case TagError::NoSuchCartEntry: return QStringLiteral("Diesen Eintrag gibt es im Cart-Chunk nicht.");
    // A text that says the file was not changed is a promise to the user: raise such an error only
    // where the original is still as it was.
    case TagError::DiskFull:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz; die Datei wurde nicht verändert.");
    case TagError::SaveTooLarge:
        // The adjacent literals are joined into one, so the space that ends the first piece is
        // what separates the words.
        return QStringLiteral("Die Datei würde beim Speichern weit über ihre Tags hinaus wachsen; sie wurde nicht "
                              "verändert.");
    case TagError::FolderReadOnly:
        return QStringLiteral("Im Ordner der Datei kann nicht geschrieben werden; die Datei wurde nicht verändert.");
    case TagError::NameTooLong:
        return QStringLiteral("Der Pfad der Datei ist zu lang, um beim Speichern eine Kopie daneben anzulegen; die "
                              "Datei wurde nicht verändert.");
    // This text and the next speak only of their own tag being unchanged, not of the whole file,
    // so they hold even where other tags were written.
    case TagError::NotWindows1252:
        return QStringLiteral("Ein Text enthält Zeichen, die ein ID3v1-Tag (Windows-1252) nicht aufnehmen kann; das "
                              "ID3v1-Tag wurde nicht verändert.");
    case TagError::NotWindows1252Lyrics3:
        return QStringLiteral("Ein Text enthält Zeichen, die ein Lyrics3-Tag (Windows-1252) nicht aufnehmen kann; das "
                              "Lyrics3-Tag wurde nicht verändert.");
    case TagError::TagVersionUnknown:
        return QStringLiteral("Das ID3v2-Tag hat eine unbekannte Version; die Datei wurde nicht verändert.");
    case TagError::FrameNotKept:
        return QStringLiteral("Ein Rahmen des ID3v2-Tags, der nicht bearbeitet wurde, ließe sich nicht unverändert "
                              "zurückschreiben; die Datei wurde nicht verändert.");
    case TagError::EditRefused:
        return QStringLiteral("Ein Wert passt nicht in dieses Tag; die Änderungen wurden nicht gespeichert.");
    }
    // The enum has a fixed underlying type, so a number cast to it may match no enumerator; 27,
    // for example, ends here.
    return QStringLiteral("Unbekannter Fehler.");
}

} // namespace sonavi::platform::tags
