#include "tageditor/tagwrite.h"

#include "archive/archivedatabase.h"
#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/utilities.h"
#include "decks/DeckSet.h"
#include "decks/titleloader.h"
#include "platform/tags/frameid.h"
#include "platform/tags/id3v1.h"
#include "tageditor/tageditorlogic.h"
#include "tags/clsAudioGenie.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace sonavi {

QString tagEditorEncoderText()
{
    return programName() + QLatin1Char(' ') + programVersion();
}

void replaceRating(clsAudioGenie& tags, const QString& rating)
{
    const QString description = QString::fromUtf16(kRatingDescription);
    for (qint16 k = tags.ID3V2GetComments(); k >= 1; --k)
        if (tags.ID3V2GetCommentDescription(k) == description)
            tags.ID3V2DeleteSelectedFrame(platform::tags::frameId("COMM"), k);
    // No rating is no frame: an empty comment frame only troubles other readers.
    if (!rating.isEmpty())
        tags.ID3V2AddComment(QStringLiteral("ENG"), description, rating);
}

void writeShownLyric(clsAudioGenie& tags, const QString& lyrics)
{
    const qint16 count = tags.ID3V2GetLyrics();
    if (count == 0) {
        if (!lyrics.isEmpty())
            tags.ID3V2AddLyric(QStringLiteral("ENG"), QStringLiteral("Sonavi_Lyrics"), lyrics);
        return;
    }
    // The text box gives line feeds for the line ends a file may hold.
    const auto lines = [](QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); };
    if (lines(tags.ID3V2GetLyric(1)) == lines(lyrics))
        return;
    // Frames are added at the end: all of them go and come back in their order, so that the changed one
    // stays the first.
    struct Lyric {
        QString language, description, text;
    };
    QList<Lyric> frames;
    for (qint16 k = 1; k <= count; ++k)
        frames.append({tags.ID3V2GetLyricLanguage(k), tags.ID3V2GetLyricDescription(k), tags.ID3V2GetLyric(k)});
    frames.front().text = lyrics;
    tags.ID3V2DeleteLyrics();
    for (qsizetype k = 0; k < frames.size(); ++k)
        if (k > 0 || !lyrics.isEmpty())
            tags.ID3V2AddLyric(frames[k].language, frames[k].description, frames[k].text);
}

namespace {

using platform::tags::CommonField;
using SetText = void (*)(clsAudioGenie& tags, const QString& value);

// One editor field: its value, its box in multi-file mode (none: written by the single-file write only),
// its archive field, its name in messages, and how it goes into the tags: its ID3v1 field, what the ID3v2
// tag holds of it now, and the rest of its setting.
struct EditorTagField {
    QString TagEditorValues::*value;
    bool TickedFields::*ticked;
    Field field;
    const char16_t* name;
    CommonField v1Field;
    SetText setV1;
    QString (*v2)(clsAudioGenie& tags);
    SetText set;
    // A field that lives in ID3v1 alone: what the tag holds of it.
    QString (*v1Only)(clsAudioGenie& tags) = nullptr;
};

const EditorTagField kEditorTagFields[] = {
    {&TagEditorValues::title, nullptr, Field::Titel, u"Titel", CommonField::Title,
     [](clsAudioGenie& t, const QString& v) { t.ID3V1Title(v); }, [](clsAudioGenie& t) { return t.ID3V2Title(); },
     [](clsAudioGenie& t, const QString& v) { t.ID3V2Title(v); }},
    {&TagEditorValues::artist, &TickedFields::artist, Field::Interpret, u"Interpret", CommonField::Artist,
     [](clsAudioGenie& t, const QString& v) { t.ID3V1Artist(v); }, [](clsAudioGenie& t) { return t.ID3V2Artist(); },
     [](clsAudioGenie& t, const QString& v) { t.ID3V2Artist(v); }},
    {&TagEditorValues::album, &TickedFields::album, Field::Album, u"Album", CommonField::Album,
     [](clsAudioGenie& t, const QString& v) { t.ID3V1Album(v); }, [](clsAudioGenie& t) { return t.ID3V2Album(); },
     [](clsAudioGenie& t, const QString& v) { t.ID3V2Album(v); }},
    {&TagEditorValues::year, &TickedFields::year, Field::Jahr, u"Jahr", CommonField::Year,
     [](clsAudioGenie& t, const QString& v) { t.ID3V1Year(v); }, nullptr,
     [](clsAudioGenie& t, const QString& v) { t.ID3V2Year(v); }},
    {&TagEditorValues::genre, &TickedFields::genre, Field::Stil, u"Stil", CommonField::Genre,
     [](clsAudioGenie& t, const QString& v) { t.ID3V1Genre(v); }, nullptr,
     [](clsAudioGenie& t, const QString& v) { t.ID3V2Genre(v); }},
    {&TagEditorValues::track, nullptr, Field::Extra3, u"Track", CommonField::Track,
     [](clsAudioGenie& t, const QString& v) { t.ID3V1Track(v); }, nullptr,
     [](clsAudioGenie& t, const QString& v) { t.ID3V2Track(v); }},
    {&TagEditorValues::bpm, nullptr, Field::Extra4, u"BPM", {}, nullptr, nullptr,
     [](clsAudioGenie& t, const QString& v) { t.ID3V2BeatsPerMinute(v); }},
    {&TagEditorValues::comment, &TickedFields::comment, Field::Extra1, u"Kommentar", CommonField::Comment,
     [](clsAudioGenie& t, const QString& v) { t.ID3V1Comment(v); }, nullptr, nullptr,
     [](clsAudioGenie& t) { return t.ID3V1Comment(); }},
    {&TagEditorValues::rating, &TickedFields::rating, Field::Bewertung, u"Bewertung", {}, nullptr, nullptr,
     replaceRating},
};

// Sets the field's value. An ID3v1 text that Windows-1252 cannot hold would fail the whole ID3v1 save: the
// field keeps its old value there and the others are written; that is named when the save changes the text
// (one that already stood in the ID3v2 tag is no news). A field that lives in ID3v1 alone is named when its
// width cuts it, and its archive value is what the tag holds.
void setEditorField(clsAudioGenie& tags, const EditorTagField& f, const QString& value, SetTags& set)
{
    const QString name = QString::fromUtf16(f.name);
    if (f.setV1) {
        if (platform::tags::id3v1Holds(f.v1Field, value, !tags.ID3V1Track().isEmpty()))
            f.setV1(tags, value);
        else if (!f.v2 || f.v2(tags) != value)
            set.id3v1.kept << name;
    }
    if (f.set)
        f.set(tags, value);
    if (f.v1Only) {
        const QString held = f.v1Only(tags);
        set.held.set(f.field, held);
        // The tag gives its text without the blanks around it.
        if (!set.id3v1.kept.contains(name) && held.size() < value.trimmed().size())
            set.id3v1.cut << QStringLiteral("%1 (%2 von %3 Zeichen)").arg(name).arg(held.size()).arg(value.size());
    }
}

// All fields when ticked is null, else the ticked ones.
template <typename Visit>
void forEditorFields(const TickedFields* ticked, Visit visit)
{
    for (const EditorTagField& f : kEditorTagFields)
        if (!ticked || (f.ticked && ticked->*f.ticked))
            visit(f);
}

// Sets the fields (all when ticked is null, else the ticked ones).
SetTags setEditorFields(clsAudioGenie& tags, const TagEditorValues& v, const TickedFields* ticked)
{
    SetTags set;
    forEditorFields(ticked, [&](const EditorTagField& f) { setEditorField(tags, f, v.*f.value, set); });
    return set;
}

} // namespace

SetTags setAllTags(clsAudioGenie& tags, const TagEditorValues& v)
{
    SetTags set = setEditorFields(tags, v, nullptr);
    writeShownLyric(tags, v.lyrics);
    tags.ID3V2Encoder(tagEditorEncoderText());
    return set;
}

SetTags setTickedTags(clsAudioGenie& tags, const TagEditorValues& v, const TickedFields& ticked,
                      const QString& pictureFile)
{
    SetTags set = setEditorFields(tags, v, &ticked);
    if (ticked.picture && !pictureFile.isEmpty()) {
        tags.ID3V2DeletePictures();
        tags.ID3V2AddPictureFile(pictureFile, QStringLiteral("Sonavi"), 3, 0);
    }
    tags.ID3V2Encoder(tagEditorEncoderText());
    return set;
}

SaveFailure id3v1LossMessage(const QString& path, const Id3v1Loss& loss)
{
    if (loss.isEmpty())
        return {};
    QStringList lines;
    if (!loss.kept.isEmpty())
        lines << QStringLiteral("Windows-1252 kann nicht alle Zeichen aufnehmen; im ID3v1-Tag von \"%1\" "
                                "behalten diese Felder ihren alten Wert: %2.")
                     .arg(path, loss.kept.join(QStringLiteral(", ")));
    if (!loss.cut.isEmpty())
        lines << QStringLiteral("Das ID3v1-Tag von \"%1\" fasst nicht den ganzen Text; gespeichert ist nur der "
                                "Anfang von: %2.")
                     .arg(path, loss.cut.join(QStringLiteral(", ")));
    return {QStringLiteral("Fehler beim Speichern des ID3v1-Tag"), saveFailureText(lines.join(QStringLiteral("\r\n")))};
}

FieldValues allRecordValues(const TagEditorValues& v)
{
    FieldValues values;
    forEditorFields(nullptr, [&](const EditorTagField& f) { values.set(f.field, v.*f.value); });
    return values;
}

FieldValues tickedRecordValues(const TagEditorValues& v, const TickedFields& ticked)
{
    FieldValues values;
    forEditorFields(&ticked, [&](const EditorTagField& f) { values.set(f.field, v.*f.value); });
    return values;
}

QString saveFailureText(const QString& libraryError)
{
    return QStringLiteral("Beim Speichern ist ein Fehler aufgetreten:\r\n") + libraryError;
}

QList<SaveFailure> saveTags(clsAudioGenie& tags, const QString& path)
{
    // Both tags in one save: a crash or a full disk in its middle leaves the file whole and unchanged.
    const clsAudioGenie::Id3Save saved = tags.ID3SaveChangesToFile(path);
    QList<SaveFailure> failures;
    if (saved.id3v1 == 0)
        failures.append({QStringLiteral("Fehler beim Speichern des ID3v1-Tag"), saveFailureText(saved.id3v1Error)});
    if (saved.id3v2 == 0)
        failures.append({QStringLiteral("Fehler beim Speichern des ID3v2-Tag"), saveFailureText(saved.id3v2Error)});
    return failures;
}

FileWrite writeAllTags(clsAudioGenie& tags, const QString& path, const TagEditorValues& values)
{
    // The pending tag belongs to the file read last; a refused file read after it moved the current file.
    if (tags.AUDIOGetLastFile() != path)
        tags.AUDIOAnalyzeFile(path);
    SetTags set = setAllTags(tags, values);
    return {true, saveTags(tags, path), std::move(set)};
}

FileWrite writeTickedTags(clsAudioGenie& tags, const QString& path, const TagEditorValues& values,
                          const TickedFields& ticked, const QString& pictureFile)
{
    if (tags.AUDIOAnalyzeFile(path) != 1)
        return {false, {}};
    SetTags set = setTickedTags(tags, values, ticked, pictureFile);
    return {true, saveTags(tags, path), std::move(set)};
}

SaveQuestions saveQuestions(const QString& path)
{
    return {foreignOwnerQuestion(path)};
}

QString overlongValueText(const FieldValues& values)
{
    const auto field = overlongField(Table::Daten, values);
    if (!field)
        return {};
    return QStringLiteral("Der Wert für das Feld \"%1\" ist länger als %2 Zeichen und kann nicht im Musikarchiv "
                          "gespeichert werden.")
        .arg(fieldName(*field))
        .arg(fieldWidth(Table::Daten, *field));
}

bool storeArchiveRecord(ArchiveView& data1, const QString& pfad, const FieldValues& values, QString* error)
{
    ArchiveDatabase& database = data1.database();
    if (!database.isOpen()) {
        if (error)
            *error = QStringLiteral("Das Musikarchiv ist nicht geöffnet.");
        return false;
    }
    const auto ids = database.idsWithPath(pfad);
    if (!ids) {
        if (error)
            *error = database.lastError();
        return false;
    }
    for (const qint64 id : *ids) {
        const bool shown = data1.hasRecordSet() && data1.rowOfBookmark(id) >= 0;
        const bool stored = shown ? data1.setBookmark(id) && data1.editCurrent(values) : database.update(id, values);
        if (!stored) {
            if (error)
                *error = shown ? data1.lastError() : database.lastError();
            return false;
        }
    }
    return true;
}

QList<int> decksHolding(DeckSet& decks, const QString& path)
{
    QList<int> holding;
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const int number : {1, 2}) {
        Deck& deck = decks.deck(number);
        if (deck.Stream() != 0 && audio::ChannelGetPosition(deck.Stream()) >= 0
            && QFileInfo(deck.Path()).absoluteFilePath() == wanted)
            holding << number;
    }
    return holding;
}

ReleasedDeck releaseDeck(DeckSet& decks, int deck)
{
    ReleasedDeck released;
    released.deck = deck;
    Deck& player = decks.deck(deck);
    const audio::Handle stream = player.Stream();
    released.position = std::max<qint64>(0, audio::ChannelGetPosition(stream));
    released.activity = audio::ChannelIsActive(stream);
    audio::ChannelGetAttributes(stream, &released.rate, &released.volume, &released.pan);
    // Through the deck, which owns the stream: nothing else frees it behind the deck's back.
    player.freeStream();
    return released;
}

void reloadDeck(DeckSet& decks, const ReleasedDeck& released, const QString& path)
{
    // The file is opened again beside the window; a start on the deck meanwhile supersedes the reload.
    decks.loader().load({.deck = released.deck, .path = path}, [&decks, released, path](LoadedTitle loaded) {
        Deck& deck = decks.deck(released.deck);
        // The play state and the stream state stay as they were: this is no new start of the title.
        const StreamState state = deck.DeckState();
        // The stream it had is gone with the release: a file that does not open again is a failed start.
        const audio::Handle stream = loaded.sound ? deck.load(path, std::move(loaded.sound)) : 0;
        if (!stream)
            return deck.failStart();
        deck.setDeckState(state);
        audio::ChannelSetAttributes(stream, released.rate, released.volume, released.pan);
        audio::ChannelSetPosition(stream, quint64(released.position));
        const bool sounding =
            released.activity == audio::kActivePlaying || released.activity == audio::kActiveStalled;
        // A Pause pressed while the file opened again holds.
        if (loaded.paused && (sounding || released.activity == audio::kActivePaused)) {
            deck.startPaused();
        } else if (sounding) {
            audio::StreamPlay(stream, false, audio::kLoop);
        } else if (released.activity == audio::kActivePaused) {
            audio::StreamPlay(stream, false, audio::kLoop);
            audio::ChannelPause(stream);
        }
    });
}

} // namespace sonavi
