/*
 * Tests ImageFile::Load and Save and base::AtomicFile::WriteNew on real files in a temporary
 * directory. Load must fill the caller's buffer with the first bytes of a regular file at least as
 * long as the buffer. On any refusal it must leave the buffer at its 0xEE fill and set a German
 * message. Save and WriteNew are driven into failure with FileSizeLimit, a FIFO, a directory and a
 * missing parent folder, and the file already under the target name must keep its earlier bytes.
 */
#include "base/AtomicFile.h"
#include "terminal/ImageFile.h"

#include "FifoGuard.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

using terminal::ImageFile;

namespace {

// A file that cannot be opened reads as "<missing>", so it never equals expected contents.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here returns only from this helper; the calling test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(ImageFileTest, LoadsTheFirstBytesAndRefusesShortFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("image.bin");
    QByteArray bytes(1000, 0);
    // Since 7 and 256 share no factor the pattern repeats only every 256 bytes, for example byte
    // 37 holds 259 mod 256 = 3, so a read from the wrong offset shows up.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);

    struct Case {
        int fileSize;
        bool accepted;
    };
    // 999 is one byte short of the 1000-byte buffer and 0 is empty, both refused; an exact 1000
    // and longer files are accepted, with only the first 1000 bytes read.
    for (const Case c : {Case{999, false}, Case{0, false}, Case{1000, true}, Case{1000 + 1, true}, Case{4000, true}}) {
        // left() cuts the pattern to the size and leftJustified pads with 'x' beyond 1000, so 4000
        // gives the 1000 pattern bytes plus 3000 'x'.
        write(path, bytes.left(c.fileSize).leftJustified(c.fileSize, 'x'));
        // The 0xEE fill shows whether a refused Load wrote anything into the buffer.
        std::vector<std::uint8_t> image(1000, 0xEE);
        QString error;
        EXPECT_EQ(ImageFile::Load(path, image.data(), 1000, &error), c.accepted) << c.fileSize;
        if (c.accepted) {
            EXPECT_TRUE(std::equal(image.begin(), image.end(), reinterpret_cast<const std::uint8_t*>(bytes.constData())));
        } else {
            EXPECT_EQ(error, "Unerwartetes Dateiformat.");
            EXPECT_EQ(image, std::vector<std::uint8_t>(1000, 0xEE));
        }
    }

    std::vector<std::uint8_t> image(10, 0xEE);
    QString error;
    EXPECT_FALSE(ImageFile::Load(dir.filePath("missing"), image.data(), 10, &error));
    EXPECT_TRUE(error.contains("nicht gefunden")) << error.toStdString();
    // The directory exists but cannot be loaded, which gives the "nicht geöffnet" message rather
    // than "nicht gefunden".
    EXPECT_FALSE(ImageFile::Load(dir.path(), image.data(), 10, &error));
    EXPECT_TRUE(error.contains("nicht geöffnet")) << error.toStdString();
    EXPECT_EQ(image, std::vector<std::uint8_t>(10, 0xEE));
}

// Only a regular file is read: a named pipe or a device is refused at once, with a message,
// without waiting for a writer and without reading endless bytes.
TEST(ImageFileTest, LoadRefusesAnythingButARegularFileWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.hld");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString path;
    };
    // /dev/zero never ends and /dev/null is empty, so both must be refused for their kind, not for
    // their length.
    const Case cases[] = {{"named pipe", fifo}, {"device without end", "/dev/zero"}, {"empty device", "/dev/null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hltest::FifoGuard guard(fifo.toStdString(), 5);
        std::vector<std::uint8_t> image(1000, 0xEE);
        QString error;
        EXPECT_FALSE(ImageFile::Load(c.path, image.data(), 1000, &error));
        EXPECT_FALSE(guard.needed()) << "waited for a writer";
        EXPECT_EQ(error, QStringLiteral("Die Datei %1 kann nicht geöffnet werden: sie ist keine gewöhnliche Datei.").arg(c.path));
        EXPECT_EQ(image, std::vector<std::uint8_t>(1000, 0xEE));
    }
}

TEST(ImageFileTest, AFailedSaveLeavesWhatWasThere)
{
    QTemporaryDir dir;
    const std::vector<std::uint8_t> image(5000, 0x42);
    const QString path = dir.filePath("doc.hld");
    QString error;
    ASSERT_TRUE(ImageFile::Save(path, image.data(), 5000, &error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray(5000, 0x42));

    const std::vector<std::uint8_t> other(5000, 0x17);
    {
        // The limit lies below the 5000 bytes saved, so this save fails partway; the block
        // confines the limit to it.
        const FileSizeLimit fullDisk(1000);
        EXPECT_FALSE(ImageFile::Save(path, other.data(), 5000, &error));
    }
    // A file-size limit is said as such (EFBIG), as a full disk would be.
    EXPECT_TRUE(error.contains("größer, als das System für eine Datei erlaubt")) << error.toStdString();
    // The earlier 0x42 bytes mean the failed replacement never reached the target name.
    EXPECT_EQ(contents(path), QByteArray(5000, 0x42));

    // Only a regular file is replaced.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The FIFO must be refused and still be a FIFO afterwards, not replaced by a regular file.
    EXPECT_FALSE(ImageFile::Save(fifo, other.data(), 5000, &error));
    struct stat st {};
    ASSERT_EQ(::stat(fifo.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    EXPECT_FALSE(ImageFile::Save(dir.path(), other.data(), 5000, &error));
    // A missing parent folder is refused, and the next check shows that it was not created.
    EXPECT_FALSE(ImageFile::Save(dir.filePath("no/such/dir.hld"), other.data(), 5000, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("no")));
}

TEST(ImageFileTest, ANewFileNeverReplacesOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2026-12-07_08-00-00.hld");
    QString error;
    ASSERT_TRUE(base::AtomicFile::WriteNew(path, QByteArray(300, 0x11), &error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray(300, 0x11));

    // A second WriteNew to an existing name fails with this exact message and leaves the first
    // contents.
    EXPECT_FALSE(base::AtomicFile::WriteNew(path, QByteArray(300, 0x22), &error));
    EXPECT_EQ(error, "Eine Datei dieses Namens gibt es bereits.");
    EXPECT_EQ(contents(path), QByteArray(300, 0x11));
    {
        const FileSizeLimit fullDisk(100);
        // 300 bytes against a limit of 100 makes WriteNew fail; the directory listing below then
        // shows nothing of it remains.
        EXPECT_FALSE(base::AtomicFile::WriteNew(dir.filePath("full.hld"), QByteArray(300, 0x22), &error));
    }
    EXPECT_FALSE(base::AtomicFile::WriteNew(dir.filePath("no/such/dir.hld"), QByteArray(1, 0), &error));
    // Nothing half-written and no hidden file is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"2026-12-07_08-00-00.hld"});
}

} // namespace
