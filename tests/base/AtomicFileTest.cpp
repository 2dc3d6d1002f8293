#include "base/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

using base::AtomicFile;

namespace {
std::atomic<int> g_umaskCalls{0};
// When not 0, the next fsync fails with this error, as a full disk or quota reports it on a
// network file system or at the flush of the last pages.
std::atomic<int> g_fsyncError{0};
} // namespace

// Every umask call of the process comes here: this definition takes the place of the C
// library's, so that the test sees whether a save touches the umask.
extern "C" mode_t umask(mode_t mask) noexcept
{
    g_umaskCalls.fetch_add(1);
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

// Every fsync of the process comes here, failing once with g_fsyncError when set.
extern "C" int fsync(int fd)
{
    if (const int error = g_fsyncError.exchange(0); error != 0) {
        errno = error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// The umask as it stands.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

TEST(AtomicFileTest, ANewFileGetsTheUsualModeAReplacedOneKeepsItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t usual = 0666 & ~currentUmask();
    QString reason;
    const QString created = dir.filePath(QStringLiteral("new.hlm"));
    ASSERT_TRUE(AtomicFile::Write(created, "new", &reason)) << reason.toStdString();
    EXPECT_EQ(modeOf(created), usual);
    const QString fresh = dir.filePath(QStringLiteral("fresh.hld"));
    ASSERT_TRUE(AtomicFile::WriteNew(fresh, "new", &reason)) << reason.toStdString();
    EXPECT_EQ(modeOf(fresh), usual);

    ASSERT_EQ(::chmod(QFile::encodeName(created).constData(), 0640), 0);
    ASSERT_TRUE(AtomicFile::Write(created, "again", &reason)) << reason.toStdString();
    EXPECT_EQ(modeOf(created), mode_t{0640});
}

// Reading the umask means setting it, and a file another thread creates meanwhile gets the
// mode of whatever was set: a save must not touch the umask at all.
TEST(AtomicFileTest, SavingNeverTouchesTheUmask)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString reason;
    const int before = g_umaskCalls.load();
    ASSERT_TRUE(AtomicFile::Write(dir.filePath(QStringLiteral("a.hlm")), "a", &reason)) << reason.toStdString();
    ASSERT_TRUE(AtomicFile::WriteNew(dir.filePath(QStringLiteral("b.hld")), "b", &reason)) << reason.toStdString();
    EXPECT_EQ(g_umaskCalls.load(), before);
}

// A write that fails is said for what it is, the file named by the caller; the previous file
// stays and no hidden file is left.
TEST(AtomicFileTest, AFullDiskIsSaidAsSuch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QString reason;
    ASSERT_TRUE(AtomicFile::Write(path, "before", &reason)) << reason.toStdString();
    const struct {
        int error;
        const char* says;
    } cases[] = {{ENOSPC, "Der Datenträger ist voll."},
                 {EDQUOT, "Der Datenträger ist voll: der für diesen Benutzer erlaubte Platz ist verbraucht."},
                 {EIO, "Der Datenträger hat einen Fehler gemeldet."},
                 {EINVAL, "Beim Schreiben ist ein Fehler aufgetreten."}};
    for (const auto& c : cases) {
        g_fsyncError = c.error;
        EXPECT_FALSE(AtomicFile::Write(path, "after", &reason));
        EXPECT_EQ(reason, QString::fromUtf8(c.says));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "before");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.pdf")});
    }
}

// A write that was killed leaves its hidden file; the next write of the same name clears
// one that nobody has touched for a while. One being written (touched just now), another
// name's and anything not ours stay.
TEST(AtomicFileTest, AHiddenFileOfAKilledWriteIsClearedByTheNext)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const QString& name, int minutesAgo) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("part");
        file.close();
        const QDateTime then = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(then, QFileDevice::FileModificationTime));
    };
    make(QStringLiteral(".out.pdf.a1B2c3"), 60);      // killed an hour ago
    make(QStringLiteral(".out.pdf.Z9y8X7"), 0);       // being written now
    make(QStringLiteral(".out.pdf.old"), 60);         // not what a write leaves
    make(QStringLiteral(".other.pdf.a1B2c3"), 60);    // another file's
    make(QStringLiteral("out.pdf.a1B2c3"), 60);       // not hidden
    QString reason;
    ASSERT_TRUE(AtomicFile::Write(dir.filePath(QStringLiteral("out.pdf")), "whole", &reason)) << reason.toStdString();
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{".other.pdf.a1B2c3", ".out.pdf.Z9y8X7", ".out.pdf.old", "out.pdf", "out.pdf.a1B2c3"}));
}
