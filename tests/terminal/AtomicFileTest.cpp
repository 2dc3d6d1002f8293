/*
 * Checks the file modes AtomicFile gives. A file created by Write or WriteNew must get 0666 minus
 * the process umask, while Write over an existing file keeps that file's own mode. A second test
 * keeps a thread creating files while WriteNew saves over and over, and counts any of that
 * thread's files whose mode differs from the umask-derived one, as a changed umask during a save
 * would cause.
 */
#include "terminal/AtomicFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using terminal::AtomicFile;

namespace {

// Keeps only the permission and special bits; a failed stat yields 07777, which no mode expected
// here equals, so a missing file fails the comparison.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// The umask as it stands; read before any other thread of the test runs.
mode_t currentUmask()
{
    // umask() can only be read by setting it, so the mask is set to 0 and the old one is put back
    // at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

TEST(AtomicFileTest, ANewFileGetsTheUsualModeAReplacedOneKeepsItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With a umask of 022, for example, usual is 0666 & ~022 = 0644.
    const mode_t usual = 0666 & ~currentUmask();
    QString reason;
    const QString created = dir.filePath(QStringLiteral("new.hlm"));
    ASSERT_TRUE(AtomicFile::Write(created, "new", &reason)) << reason.toStdString();
    EXPECT_EQ(modeOf(created), usual);
    const QString fresh = dir.filePath(QStringLiteral("fresh.hld"));
    ASSERT_TRUE(AtomicFile::WriteNew(fresh, "new", &reason)) << reason.toStdString();
    EXPECT_EQ(modeOf(fresh), usual);

    // The replacing Write must carry 0640 over to the file it puts in place.
    ASSERT_EQ(::chmod(QFile::encodeName(created).constData(), 0640), 0);
    ASSERT_TRUE(AtomicFile::Write(created, "again", &reason)) << reason.toStdString();
    EXPECT_EQ(modeOf(created), mode_t{0640});
}

// Reading the umask must not set it, not even for a moment: a file another thread creates
// meanwhile would get the mode of whatever was set.
TEST(AtomicFileTest, SavingNeverChangesTheUmaskOfOtherThreads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t usual = 0666 & ~currentUmask();
    // With a umask of 0 a momentary change could not show in the other thread's modes, so the test
    // needs a mask that clears some bits.
    ASSERT_NE(usual, mode_t{0666}) << "the test needs a umask that takes something away";
    std::atomic<bool> done{false};
    std::atomic<int> wrongModes{0};
    std::thread creator([&] {
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("other")));
        while (!done.load()) {
            const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
            // Creation can fail, for example while the name still exists, so the loop just tries
            // again.
            if (fd < 0)
                continue;
            struct stat st {};
            if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) != usual)
                wrongModes.fetch_add(1);
            ::close(fd);
            ::unlink(path.constData());
        }
    });
    QString reason;
    const QString saved = dir.filePath(QStringLiteral("saved.hld"));
    // The overlap is a matter of timing, so up to 3000 saves give the creator many chances; the
    // loop stops at the first wrong mode.
    for (int i = 0; i < 3000 && wrongModes.load() == 0; ++i) {
        ASSERT_TRUE(AtomicFile::WriteNew(saved, "x", &reason)) << reason.toStdString();
        ::unlink(QFile::encodeName(saved).constData());
    }
    // The flag must be set before join, or the creator's loop never ends.
    done.store(true);
    creator.join();
    EXPECT_EQ(wrongModes.load(), 0) << "a file created by another thread during a save got a wrong mode";
}
