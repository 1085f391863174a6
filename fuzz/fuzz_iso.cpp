// The burner's ISO 9660 reader: an image is read, its directories walked and its files copied out. The input is
// the image from sector 16 (the volume descriptor) on; the sixteen empty system sectors are put before it here,
// so that seeds stay small.
//
// Checked: a refused image leaves what the reader held before; every file record lies inside the image; a file
// read gives exactly its extent's bytes, as text and as a copied file.
#include "fuzz_support.h"

#include "iso/VX_ISO9660Reader.h"

namespace {

constexpr qint64 kSector = 2048;
constexpr int kMostFilesRead = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const QByteArray image = QByteArray(16 * kSector, '\0') + fuzz::bytes(data, size);
    const QString path = fuzz::writeInput(QStringLiteral("bild.iso"), reinterpret_cast<const uint8_t*>(image.constData()),
                                          size_t(image.size()));
    // One reader for all inputs, so that a refused image meets the state of an earlier one.
    static discwright::VX_ISO9660Reader reader;
    const QString volumeBefore = reader.VolumeID();
    const QStringList dirsBefore = reader.directories();
    const qsizetype filesBefore = reader.files().size();
    if (!reader.ReadISO(path)) {
        fuzz::require(reader.VolumeID() == volumeBefore && reader.directories() == dirsBefore
                          && reader.files().size() == filesBefore,
                      "a refused image changes nothing");
        return 0;
    }
    reader.SystemID(), reader.VolumeCreationDate(), reader.VolumeSize();
    for (qsizetype i = 1; i < reader.directories().size(); ++i)
        reader.GetSubDirs(reader.directories()[i]), reader.GetSubFiles(reader.directories()[i]);

    const QList<discwright::VX_ISO9660Reader::FileRecord>& files = reader.files();
    for (const auto& f : files)
        fuzz::require(f.firstSector >= 0 && f.size >= 0 && f.firstSector * kSector + f.size <= image.size(),
                      "file record inside the image", f.path);
    for (qsizetype i = 0; i < files.size() && i < kMostFilesRead; ++i) {
        const QString& name = files[i].path;
        // Queries ignore case and take the first record of a path.
        const auto first = std::find_if(files.begin(), files.end(), [&](const auto& f) {
            return f.path.compare(name, Qt::CaseInsensitive) == 0;
        });
        const QByteArray expected = image.mid(first->firstSector * kSector, first->size);
        fuzz::require(reader.GetFilesize(name) == first->size, "GetFilesize is the record's size", name);
        const QByteArray read = reader.ReadFileToStr(name);
        fuzz::require(read == expected, "ReadFileToStr gives the extent's bytes",
                      QStringLiteral("%1: %2 of %3 bytes").arg(name).arg(read.size()).arg(expected.size()));
        if (i == 0) {
            const QString copy = fuzz::dataFolder() + QStringLiteral("/kopie");
            fuzz::require(reader.ReadFileToFile(name, copy) && fuzz::fileBytes(copy) == expected,
                          "ReadFileToFile copies the extent's bytes", name);
        }
    }
    return 0;
}
