/*
 * Runs the move of a data folder from an old path to a new one on real files in a temporary
 * folder. Each test builds the old tree, calls DataFolderMove::run and compares both the returned
 * result and what is left on disk. Passing failingRename as the third argument forces the
 * fallback, in which the tree is copied and the old one removed. Throughout, the data must be
 * complete in one of the two places, and no ".partial" folder may remain.
 */
#include "ui/pc/Startup/DataFolderMove.h"

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Startup::DataFolderMove;

// Creates missing parent folders first, since QFile does not. A failed ASSERT leaves only this
// helper, not the calling test. The content is on disk once the file object is destroyed at the
// end.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file and an empty one both give an empty array, so only a comparison with real content
// proves that a file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reports failure without touching the disk, as a rename between two volumes would.
bool failingRename(const QString&, const QString&)
{
    return false;
}

class DataFolderMoveTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return QDir(QString::fromStdString(m_Root.str())).filePath(relative); }

    // An old data folder with a visible file, a hidden file and a nested folder.
    void makeOldFolder()
    {
        writeFile(path("old/Korvel/Tessel/application_setting.ini"), "[settings]\nx=1\n");
        // Directory listings in Qt leave out hidden entries unless asked for them, so this file
        // shows whether a copy misses any.
        writeFile(path("old/Korvel/Tessel/.hidden"), "secret");
        writeFile(path("old/Korvel/Tessel/logs/a.log"), "log line");
    }

    void expectNewFolderHoldsOldData()
    {
        EXPECT_EQ(readFile(path("new/korvel/tessel/application_setting.ini")), "[settings]\nx=1\n");
        EXPECT_EQ(readFile(path("new/korvel/tessel/.hidden")), "secret");
        EXPECT_EQ(readFile(path("new/korvel/tessel/logs/a.log")), "log line");
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the folders of
    // another.
    TestSupport::TempDir m_Root {"tessel-move"};
};

TEST_F(DataFolderMoveTest, BothFoldersPresentMovesNothing)
{
    makeOldFolder();
    writeFile(path("new/korvel/tessel/current.ini"), "new");
    // An existing new folder wins: nothing is merged into it and the old folder stays as it is.
    EXPECT_EQ(DataFolderMove::run(path("old/Korvel/Tessel"), path("new/korvel/tessel")),
              DataFolderMove::Result::NothingToDo);
    EXPECT_TRUE(QFileInfo::exists(path("old/Korvel/Tessel/.hidden")));
    EXPECT_FALSE(QFileInfo::exists(path("new/korvel/tessel/.hidden")));
}

TEST_F(DataFolderMoveTest, NoOldFolderMovesNothingAndCreatesNothing)
{
    EXPECT_EQ(DataFolderMove::run(path("old/Korvel/Tessel"), path("new/korvel/tessel")),
              DataFolderMove::Result::NothingToDo);
    // Not even the parent of the new path may be created when there is nothing to move.
    EXPECT_FALSE(QFileInfo::exists(path("new")));
}

TEST_F(DataFolderMoveTest, OnlyOldFolderIsRenamedToTheNewPath)
{
    makeOldFolder();
    // Without a third argument the real rename is used. The parent "new/korvel" does not exist
    // yet, so run has to create it first.
    EXPECT_EQ(DataFolderMove::run(path("old/Korvel/Tessel"), path("new/korvel/tessel")),
              DataFolderMove::Result::Renamed);
    expectNewFolderHoldsOldData();
    EXPECT_FALSE(QFileInfo::exists(path("old/Korvel/Tessel")));
}

TEST_F(DataFolderMoveTest, FailedRenameCopiesEverythingAndRemovesTheOldFolder)
{
    makeOldFolder();
    EXPECT_EQ(DataFolderMove::run(path("old/Korvel/Tessel"), path("new/korvel/tessel"), failingRename),
              DataFolderMove::Result::Copied);
    expectNewFolderHoldsOldData();
    EXPECT_FALSE(QFileInfo::exists(path("old/Korvel/Tessel")));
    EXPECT_FALSE(QFileInfo::exists(path("new/korvel/tessel.partial")));
}

TEST_F(DataFolderMoveTest, InterruptedCopyLeavesNoNewFolderAndKeepsTheOldOne)
{
    makeOldFolder();
    // An entry that cannot be copied (its target is gone) interrupts the copy half-way.
    ASSERT_TRUE(QFile::link(path("nowhere/file"), path("old/Korvel/Tessel/logs/zz-dangling")));
    EXPECT_EQ(DataFolderMove::run(path("old/Korvel/Tessel"), path("new/korvel/tessel"), failingRename),
              DataFolderMove::Result::Failed);
    // The new folder must not appear half filled: the next run would take it for current data and
    // answer NothingToDo, and the rest would stay behind.
    EXPECT_FALSE(QFileInfo::exists(path("new/korvel/tessel")));
    EXPECT_FALSE(QFileInfo::exists(path("new/korvel/tessel.partial")));
    EXPECT_EQ(readFile(path("old/Korvel/Tessel/.hidden")), "secret");

    // Once the obstacle is gone, the next start completes the move.
    ASSERT_TRUE(QFile::remove(path("old/Korvel/Tessel/logs/zz-dangling")));
    EXPECT_EQ(DataFolderMove::run(path("old/Korvel/Tessel"), path("new/korvel/tessel"), failingRename),
              DataFolderMove::Result::Copied);
    expectNewFolderHoldsOldData();
}

TEST_F(DataFolderMoveTest, LeftoverPartialCopyIsReplaced)
{
    makeOldFolder();
    writeFile(path("new/korvel/tessel.partial/stale.txt"), "stale");
    EXPECT_EQ(DataFolderMove::run(path("old/Korvel/Tessel"), path("new/korvel/tessel"), failingRename),
              DataFolderMove::Result::Copied);
    expectNewFolderHoldsOldData();
    // A leftover from an earlier attempt is thrown away, not filled up, so its files do not end up
    // in the new folder.
    EXPECT_FALSE(QFileInfo::exists(path("new/korvel/tessel/stale.txt")));
}

TEST_F(DataFolderMoveTest, CopyRecursivelyCopiesFilesAndRefusesAnExistingDestination)
{
    makeOldFolder();
    // The source may also be a single file.
    EXPECT_TRUE(DataFolderMove::copyRecursively(path("old/Korvel/Tessel/.hidden"), path("copy.txt")));
    EXPECT_EQ(readFile(path("copy.txt")), "secret");
    QDir().mkpath(path("taken"));
    // The destination is refused although it is empty; its mere existence is enough.
    EXPECT_FALSE(DataFolderMove::copyRecursively(path("old/Korvel/Tessel"), path("taken")));
}

} // namespace
