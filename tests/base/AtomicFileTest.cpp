#include "base/AtomicFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

using base::AtomicFile;

namespace {
std::atomic<int> g_umaskCalls{0};
} // namespace

// Every umask call of the process comes here: this definition takes the place of the C
// library's, so that the test sees whether a save touches the umask.
extern "C" mode_t umask(mode_t mask) noexcept
{
    g_umaskCalls.fetch_add(1);
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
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
