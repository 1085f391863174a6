#include "core/writewholefile.h"

#include <QSaveFile>

namespace sonavi {

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so that a short write (a full disk, a size limit) shows in write's count: a buffered
    // QSaveFile commits what its final flush could not write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace sonavi
