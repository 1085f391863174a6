// The Lyrics3 tag of MPEG files (versions 1 and 2, before the ID3v1 tag, beside an APE tag): read, saved with
// two fields set, and removed.
//
// Checked: a save or removal that reports failure leaves the file byte-identical; a save that reports success
// reads back the values set, and the APE and ID3v1 tags the file held are still found; after a removal that
// reports success no Lyrics3 tag is left.
#include "fuzz_support.h"

#include "tags/clsAudioGenie.h"

namespace {

using sonavi::clsAudioGenie;
using sonavi::fuzz::require;

const QString kTitle = QStringLiteral("Grüße");
const QString kLyrics = QStringLiteral("Zeile eins\r\nZeile zwei");

void readAll(clsAudioGenie& g)
{
    g.LYRICSExists(), g.LYRICSGetSize(), g.LYRICSGetStartPosition(), g.LYRICSGetVersion();
    g.LYRICSTitle(), g.LYRICSArtist(), g.LYRICSAlbum(), g.LYRICSAuthor(), g.LYRICSGenre(), g.LYRICSImageLink();
    g.LYRICSIndication(), g.LYRICSInformation(), g.LYRICSLyrics();
}

struct OtherTags {
    qint16 ape = 0;
    qint16 id3v1 = 0;
    QString id3v1Title;
};

OtherTags otherTags(clsAudioGenie& g) { return {g.APEExists(), g.ID3V1Exists(), g.ID3V1Title()}; }

void requireUnchangedOnFailure(qint16 result, const QByteArray& before, const QString& path, const char* what)
{
    if (!result)
        require(sonavi::fuzz::fileBytes(path) == before, "a failed Lyrics3 change leaves the file byte-identical", what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const QString path = fuzz::writeInput(QStringLiteral("titel.mp3"), data, size);
    clsAudioGenie g;
    if (g.AUDIOAnalyzeFile(path) != 1)
        return 0;
    readAll(g);
    const OtherTags others = otherTags(g);

    QByteArray before = fuzz::fileBytes(path);
    g.LYRICSTitle(kTitle);
    g.LYRICSLyrics(kLyrics);
    const qint16 saved = g.LYRICSSaveChanges();
    fuzz::trace(QStringLiteral("Lyrics3 %1, APE %2, ID3v1 %3; save: %4 %5").arg(g.LYRICSGetVersion()).arg(others.ape)
                    .arg(others.id3v1).arg(saved).arg(g.AUDIOGetLastErrorText()));
    requireUnchangedOnFailure(saved, before, path, "save");
    if (saved) {
        clsAudioGenie back;
        require(back.AUDIOAnalyzeFile(path) == 1, "a saved file still reads as MPEG");
        require(back.LYRICSExists() && back.LYRICSTitle() == kTitle && back.LYRICSLyrics() == kLyrics,
                "saved Lyrics3 fields read back as set", back.LYRICSTitle() + u'|' + back.LYRICSLyrics());
        const OtherTags now = otherTags(back);
        require(now.ape == others.ape, "a Lyrics3 save keeps the APE tag findable");
        require(now.id3v1 == others.id3v1 && now.id3v1Title == others.id3v1Title, "a Lyrics3 save keeps the ID3v1 tag",
                others.id3v1Title + QStringLiteral(" -> ") + now.id3v1Title);
    }

    clsAudioGenie remover;
    if (remover.AUDIOAnalyzeFile(path) != 1)
        return 0;
    before = fuzz::fileBytes(path);
    const qint16 removed = remover.LYRICSRemoveTag();
    fuzz::trace(QStringLiteral("removal: %1").arg(removed));
    requireUnchangedOnFailure(removed, before, path, "removal");
    if (removed) {
        clsAudioGenie back;
        // Without the tag, a file whose only MPEG frames lay inside it reads as no format at all.
        require(back.AUDIOAnalyzeFile(path) != 1 || !back.LYRICSExists(), "a removed Lyrics3 tag is gone");
    }
    return 0;
}
