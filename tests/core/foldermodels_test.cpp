// The folder tree and the file list of the windows: what they show of a folder, listed beside the window through the
// seams' listing, and a held listing that holds no caller.
#include "core/folderfilesmodel.h"
#include "core/foldermodel.h"
#include "core/foldertreemodel.h"
#include "core/foldertreeview.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/held_looks.h"
#include "support/view_click.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

class FolderModelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        fakes.folders.before = looks.stand();
    }
    void make(const QStringList& names)
    {
        for (const QString& name : names) {
            if (name.endsWith(u'/')) {
                ASSERT_TRUE(QDir().mkpath(base + u'/' + name));
            } else {
                ASSERT_TRUE(QDir().mkpath(QFileInfo(base + u'/' + name).absolutePath()));
                QFile file(base + u'/' + name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
    }
    static QStringList names(const QAbstractItemModel& model, const QModelIndex& parent)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(parent); ++row)
            out << model.index(row, 0, parent).data().toString();
        return out;
    }
    template <class Model>
    static void answered(const Model& model)
    {
        ASSERT_TRUE(processEventsUntil([&] { return !model.listing(); }));
    }

    FakeSeams fakes;
    HeldLooks looks;
    QTemporaryDir dir;
    QString base;
};

TEST_F(FolderModelsTest, APathIsFoundByItsNamesWhileItsParentsAreListedBesideTheCaller)
{
    make({"a/", "B/", "c/", ".versteckt/", "datei.txt"});
    const QString chosen = base + QStringLiteral("/c/weg/tiefer");
    FolderTreeModel model;
    looks.hold();
    const QModelIndex at = model.index(chosen + u'/');
    ASSERT_TRUE(at.isValid());
    EXPECT_EQ(model.filePath(at), chosen);
    QStringList chain;
    for (QModelIndex up = at; up.isValid(); up = up.parent())
        chain.prepend(up.data().toString());
    EXPECT_EQ(chain, (QStringList {"/"} + base.split(u'/', Qt::SkipEmptyParts) + QStringList {"c", "weg", "tiefer"}));
    EXPECT_EQ(model.filePath(model.index(0, 0)), "/");
    const QPersistentModelIndex baseAt = at.parent().parent().parent();
    EXPECT_EQ(model.filePath(baseAt), base);
    EXPECT_EQ(names(model, baseAt), QStringList {"c"}) << "nothing is shown before the listing answered";
    EXPECT_TRUE(model.hasChildren(at));
    EXPECT_TRUE(model.listing());
    ASSERT_TRUE(processEventsUntil([&] { return looks.asked().contains(base + QStringLiteral("/c/weg")); }));
    EXPECT_FALSE(looks.asked().contains(chosen)) << "the chosen folder is listed when a view opens it";

    looks.letGo();
    answered(model);
    EXPECT_FALSE(looks.askedOnWindowThread());
    // Folders only, hidden ones left out; a folder the tree made by name stays where the listing would have it.
    EXPECT_EQ(names(model, baseAt), (QStringList {"a", "B", "c"}));
    EXPECT_EQ(model.filePath(model.index(1, 0, baseAt)), base + QStringLiteral("/B"));
    EXPECT_EQ(model.index(base), baseAt);
    EXPECT_EQ(model.index(base + QStringLiteral("/c/weg/tiefer")), at);
    EXPECT_EQ(names(model, at.parent().parent()), QStringList {"weg"});
    EXPECT_EQ(model.index(QStringLiteral("/")), model.index(0, 0));
    EXPECT_FALSE(model.index(QStringLiteral("relativ/pfad")).isValid());
}

// The folder chosen by its path stays in view while the many folders above it come in.
TEST_F(FolderModelsTest, TheChosenFolderStaysInViewWhileTheFoldersAboveComeIn)
{
    QStringList many;
    for (int i = 0; i < 80; ++i)
        many << QStringLiteral("a%1/").arg(i, 2, 10, QChar(u'0'));
    make(many + QStringList {"z/tief/"});
    FolderTreeModel model;
    QTreeView view;
    view.setModel(&model);
    keepSoughtInView(model, view);
    view.resize(240, 160);
    view.show();
    looks.hold();
    view.setCurrentIndex(model.index(base + QStringLiteral("/z/tief")));
    view.scrollTo(view.currentIndex());
    looks.letGo();
    answered(model);
    QCoreApplication::processEvents();
    const QRect shown = view.visualRect(view.currentIndex());
    EXPECT_TRUE(shown.isValid() && view.viewport()->rect().contains(shown)) << "out of view";
}

// The folder the view makes current when it takes the keys is none the user chose, and neither is the folder the
// tree is opened at; a click on either is a choice, as are the keys and a folder chosen by its path.
TEST_F(FolderModelsTest, TheTreeTellsTheFoldersTheUserChooses)
{
    make({"a/", "b/"});
    FolderTreeView view;
    QStringList chosen;
    QObject::connect(&view, &FolderTreeView::folderChosen, [&](const QString& path) { chosen << path; });
    view.resize(240, 160);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return view.isActiveWindow(); }));
    view.setFocus();
    ASSERT_EQ(view.currentIndex().data().toString(), "/");
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(view.hasChoice());
    clickRow(view, view.currentIndex());
    clickRow(view, view.currentIndex());
    EXPECT_EQ(chosen, QStringList {"/"});

    view.openAt(base + QStringLiteral("/a"));
    answered(view.folders());
    EXPECT_EQ(chosen, QStringList {"/"});
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &down);
    view.choose(base + QStringLiteral("/a"));
    EXPECT_EQ(chosen, QStringList({"/", base + "/b", base + "/a"}));
    EXPECT_EQ(view.currentIndex().data().toString(), "a");
}

TEST_F(FolderModelsTest, AViewListsAFolderWhenItOpensIt)
{
    make({"voll/innen/", "leer/"});
    FolderTreeModel model;
    model.index(base + QStringLiteral("/voll"));
    answered(model);
    const QModelIndex full = model.index(base + QStringLiteral("/voll"));
    const QModelIndex empty = model.index(base + QStringLiteral("/leer"));
    QTreeView view;
    view.setModel(&model);
    view.setRootIndex(model.index(base));
    view.show();
    for (const QModelIndex& folder : {full, empty}) {
        EXPECT_TRUE(model.hasChildren(folder));
        ASSERT_TRUE(view.visualRect(folder).isValid()); // laid out, as on the screen where it is opened
        view.expand(folder);
        ASSERT_TRUE(processEventsUntil([&] { return looks.asked().contains(model.filePath(folder)); }));
        answered(model);
    }
    EXPECT_EQ(names(model, full), QStringList {"innen"});
    EXPECT_FALSE(model.hasChildren(empty));
    EXPECT_EQ(model.data(full, Qt::DecorationRole).value<QIcon>().cacheKey(),
              nameIconProvider()->icon(QFileIconProvider::Folder).cacheKey());
    EXPECT_FALSE(looks.askedOnWindowThread());
}

// The files of the folder asked last, matching the filters; the answer to an earlier listing that comes later is
// dropped.
TEST_F(FolderModelsTest, TheFileListShowsTheFolderAskedLast)
{
    make({"eins/a.mp3", "eins/B.MP3", "eins/c.wav", "eins/ordner.mp3/", "zwei/d.mp3"});
    FolderFilesModel model;
    model.setNameFilters({QStringLiteral("*.mp3")});
    model.setFolder(base + QStringLiteral("/eins"));
    answered(model);
    EXPECT_EQ(model.stringList(), (QStringList {"a.mp3", "B.MP3"}));
    EXPECT_EQ(model.data(model.index(0), Qt::DecorationRole).value<QIcon>().cacheKey(),
              nameIconProvider()->icon(QFileIconProvider::File).cacheKey());

    looks.hold();
    model.setFolder(base + QStringLiteral("/zwei"));
    EXPECT_TRUE(model.stringList().isEmpty()) << "the files of the folder before go at once";
    EXPECT_TRUE(model.listing());
    looks.passNew();
    model.setNameFilters({QStringLiteral("*.WAV")});
    model.setFolder(base + QStringLiteral("/eins"));
    answered(model);
    EXPECT_EQ(model.stringList(), QStringList {"c.wav"});
    looks.letGo();
    ASSERT_TRUE(processEventsUntil([&] { return looks.passed() == looks.asked().size(); }));
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(model.stringList(), QStringList {"c.wav"});
    EXPECT_FALSE(looks.askedOnWindowThread());
}

} // namespace
} // namespace sonavi::test
