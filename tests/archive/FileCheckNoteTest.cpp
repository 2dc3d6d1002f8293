#include "archive/Archive.h"
#include "archive/FileCheckNote.h"

#include "DamagedArchive.h"
#include "RawSql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using archive::Archive;
using archive::FileCheckNote;

namespace {

class FileCheckNoteTest : public ::testing::Test {
public: // for the table of changes
    QString file() const { return QDir(dir_.path()).filePath(Archive::FileName()); }

    // A collection's part in the archive: checked as before collecting, a row stored, noted.
    // `meanwhile` runs between the check and the store, as another program would.
    void collect(int minute, const std::function<void()>& meanwhile = [] {})
    {
        Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir_.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(archive.checkBeforeCollecting(&error)) << error.toStdString();
        meanwhile();
        archive::ArchiveRecord r;
        r.ident = 7;
        r.code = 1;
        r.start = QStringLiteral("2026-03-02 08:%1:00").arg(minute, 2, 10, QLatin1Char('0'));
        r.duration = 60;
        r.readout = QStringLiteral("7/a.hld");
        Archive::Stored stored;
        ASSERT_TRUE(archive.store({r}, &stored, &error)) << error.toStdString();
        ASSERT_TRUE(archive.noteCollected(&error)) << error.toStdString();
    }

    // Whether the next collection takes the archive as sound at `now`.
    bool soundForCollecting(const QDateTime& now = QDateTime::currentDateTime())
    {
        Archive archive;
        QString error;
        EXPECT_TRUE(archive.open(dir_.path(), {}, &error)) << error.toStdString();
        return archive.checkBeforeCollecting(&error, now);
    }

    void damageUnseen() { ASSERT_TRUE(DamageArchiveIndexUnseen(dir_.path())); }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(FileCheckNoteTest, AFileAsTheLastCollectionLeftItIsReadWholeOnlyOnceTheIntervalIsOver)
{
    collect(0);
    collect(1);
    damageUnseen();
    // Not read: the damage that changed nothing the note holds is not seen.
    EXPECT_TRUE(soundForCollecting());
    EXPECT_TRUE(soundForCollecting(QDateTime::currentDateTime().addDays(FileCheckNote::kFullCheckDays - 1)));
    // Read whole once the last whole check is that old, and when asked for.
    EXPECT_FALSE(soundForCollecting(QDateTime::currentDateTime().addDays(FileCheckNote::kFullCheckDays)));
    Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(dir_.path(), {}, &error)) << error.toStdString();
    EXPECT_FALSE(archive.check(&error));
    EXPECT_TRUE(error.contains("beschädigt")) << error.toStdString();
    // A file found damaged has no note any more: every collection reads it whole.
    EXPECT_FALSE(QFile::exists(FileCheckNote::PathFor(file())));
    EXPECT_FALSE(soundForCollecting());
}

TEST_F(FileCheckNoteTest, AFileAnotherProgramChangedIsReadWhole)
{
    const struct {
        const char* what;
        std::function<void(FileCheckNoteTest&)> change;
    } cases[] = {
        {"another connection's write",
         [](FileCheckNoteTest& t) { ASSERT_TRUE(hltest::RawSql(t.dir_.path(), {"INSERT INTO persons VALUES (7, 'Erika')"})); }},
        {"another connection's write during the collection",
         [](FileCheckNoteTest& t) {
             t.collect(2, [&] { ASSERT_TRUE(hltest::RawSql(t.dir_.path(), {"INSERT INTO persons VALUES (7, 'Erika')"})); });
         }},
        {"the file copied over itself",
         [](FileCheckNoteTest& t) {
             const QString copy = t.file() + QStringLiteral(".copy");
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(t.file()).constData(), &before), 0);
             ASSERT_TRUE(QFile::copy(t.file(), copy));
             ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(t.file()).constData()), 0);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(t.file()).constData(), times, 0), 0);
         }},
        {"a note that is none", [](FileCheckNoteTest& t) {
             QFile note(FileCheckNote::PathFor(t.file()));
             ASSERT_TRUE(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
             note.write("1 2 3\n");
         }},
        {"no note", [](FileCheckNoteTest& t) { ASSERT_TRUE(QFile::remove(FileCheckNote::PathFor(t.file()))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir fresh;
        dir_.swap(fresh);
        collect(0);
        c.change(*this);
        damageUnseen();
        EXPECT_FALSE(soundForCollecting());
    }
}
