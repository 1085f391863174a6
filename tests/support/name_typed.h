#pragma once
// Whether every folder view of a window types its files by name: a file without an extension whose content is a
// PDF's must not be told a PDF (Qt's own icon provider reads the file to tell, on the window's thread).

#include <QAbstractFileIconProvider>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace sonavi::test {

// Writes such a file into folder and checks the providers of window's folder models; the file's path.
inline QString expectFolderViewsTypeByName(const QObject& window, const QString& folder)
{
    const QString path = folder + QStringLiteral("/Dokument");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
    file.close();
    const QList<QFileSystemModel*> models = window.findChildren<QFileSystemModel*>();
    EXPECT_FALSE(models.isEmpty());
    for (const QFileSystemModel* model : models)
        EXPECT_EQ(model->iconProvider()->type(QFileInfo(path)).toStdString(), "Datei");
    return path;
}

} // namespace sonavi::test
