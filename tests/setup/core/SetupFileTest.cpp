/*
 * Tests loading and saving a SetupImage as a file. Loading refuses files of 561 bytes or fewer,
 * keeps only the first SetupImage::kSize bytes of a longer file and overwrites the marker at bytes
 * 17 and 18 with 0x6B 0x65. Saving writes that marker into the image it is given and then writes
 * exactly the image. A failed call leaves the image unchanged and reports an error naming the path
 * with native separators. A save that fails partway leaves the previous file whole, with no other
 * file left behind.
 */
#include "FileBytes.h"
#include "setup/core/SetupFile.h"
#include "setup/core/SetupImage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using hlmini::SetupFile;
using hlmini::SetupImage;

namespace {

// A file whose every byte differs from its neighbours, with the marker bytes wrong.
QByteArray patternFile(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    // Zeroing bytes 17 and 18 makes the marker wrong, so a test can see a load or a save set it;
    // files of 18 bytes or fewer keep the plain pattern.
    if (size > 18) {
        bytes[17] = 0;
        bytes[18] = 0;
    }
    return bytes;
}

QByteArray imageBytes(const SetupImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), SetupImage::kSize);
}

class SetupFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(SetupFileTest, NewImageIsSavedAsTheDefaultBytes)
{
    SetupImage image = SetupImage::NewImage();
    QString error;
    ASSERT_TRUE(SetupFile::SaveSetupFile(path("neu.hlm"), image, &error)) << error.toStdString();
    const QByteArray expectedStart = QByteArray::fromHex("0E E8 00 00 00 00 E8 FD 2C 00 00 E8 FD 00 00 00 00 6B 65 16 C0 A8");
    QByteArray expected(SetupImage::kSize, '\0');
    expected.replace(0, expectedStart.size(), expectedStart);
    EXPECT_EQ(hltest::ReadFile(path("neu.hlm")).toHex(' '), expected.toHex(' '));
}

TEST_F(SetupFileTest, LoadThenSaveChangesOnlyTheMarker)
{
    const QByteArray original = patternFile(SetupImage::kSize);
    ASSERT_TRUE(hltest::WriteFile(path("a.hlm"), original));

    SetupImage image;
    QString error;
    ASSERT_TRUE(SetupFile::LoadSetupFile(path("a.hlm"), &image, &error)) << error.toStdString();
    // Loading alone already sets the marker in the image.
    EXPECT_EQ(image[17], 0x6B);
    EXPECT_EQ(image[18], 0x65);

    ASSERT_TRUE(SetupFile::SaveSetupFile(path("b.hlm"), image, &error)) << error.toStdString();
    QByteArray expected = original;
    expected[17] = 0x6B;
    // Every byte except the marker comes back exactly as the pattern was written.
    expected[18] = 0x65;
    EXPECT_EQ(hltest::ReadFile(path("b.hlm")).toHex(' '), expected.toHex(' '));
}

TEST_F(SetupFileTest, SaveForcesTheMarkerInTheImageItself)
{
    SetupImage image;
    // The marker bytes are wrong before saving, and SaveSetupFile corrects them in the caller's
    // image as well as in the file.
    image[17] = 1;
    image[18] = 2;
    QString error;
    ASSERT_TRUE(SetupFile::SaveSetupFile(path("m.hlm"), image, &error));
    EXPECT_EQ(image[17], 0x6B);
    EXPECT_EQ(image[18], 0x65);
}

TEST_F(SetupFileTest, FileSizeDecidesWhetherItLoads)
{
    struct Case {
        int size;
        bool loads;
    };
    // The boundary lies between 561 and 562 bytes, and a 600-byte file also loads, keeping only
    // its first SetupImage::kSize bytes.
    const Case cases[] = {{0, false}, {1, false}, {561, false}, {562, true}, {600, true}};
    for (const Case& c : cases) {
        const QByteArray content = patternFile(c.size);
        const QString file = path(QStringLiteral("size%1.hlm").arg(c.size));
        ASSERT_TRUE(hltest::WriteFile(file, content));

        // Starting from NewImage rather than zeros lets a refused load be told apart from one that
        // cleared the image.
        SetupImage image = SetupImage::NewImage();
        const SetupImage before = image;
        QString error;
        const bool ok = SetupFile::LoadSetupFile(file, &image, &error);
        EXPECT_EQ(ok, c.loads) << c.size;
        if (!c.loads) {
            EXPECT_EQ(error, QStringLiteral("Unerwartetes Dateiformat.")) << c.size;
            EXPECT_EQ(image, before) << c.size;
            continue;
        }
        QByteArray expected = content.left(SetupImage::kSize);
        expected[17] = 0x6B;
        expected[18] = 0x65;
        EXPECT_EQ(imageBytes(image).toHex(' '), expected.toHex(' ')) << c.size;

        // Saved again, only the image remains.
        ASSERT_TRUE(SetupFile::SaveSetupFile(file, image, &error)) << error.toStdString();
        // Saving over the 600-byte file leaves it at the image's size, so the trailing bytes are
        // gone.
        EXPECT_EQ(hltest::ReadFile(file).toHex(' '), expected.toHex(' ')) << c.size;
    }
}

TEST_F(SetupFileTest, UnreadablePathsAreRefusedNamingTheFile)
{
    const QString missing = path("fehlt.hlm");
    const QString folder = path("ordner.hlm");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both a missing file and a directory fail to open; the error must name the path with native
    // separators, and the image stays unchanged.
    for (const QString& p : {missing, folder}) {
        SetupImage image = SetupImage::NewImage();
        const SetupImage before = image;
        QString error;
        EXPECT_FALSE(SetupFile::LoadSetupFile(p, &image, &error)) << p.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(p))) << error.toStdString();
        EXPECT_EQ(image, before);
    }
}

TEST_F(SetupFileTest, SaveToAnImpossiblePathFailsWithAReason)
{
    const QString folder = path("ordner.hlm");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file inside the directory shows that a failed save neither removes nor replaces what the
    // directory holds.
    ASSERT_TRUE(hltest::WriteFile(folder + QStringLiteral("/inhalt"), QByteArray("bleibt")));
    const QString noFolder = path("gibtsnicht/x.hlm");

    for (const QString& p : {folder, noFolder}) {
        SetupImage image = SetupImage::NewImage();
        QString error;
        EXPECT_FALSE(SetupFile::SaveSetupFile(p, image, &error)) << p.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei %1 kann nicht gespeichert werden.")
                                         .arg(QDir::toNativeSeparators(p))))
            << error.toStdString();
    }
    EXPECT_EQ(hltest::ReadFile(folder + QStringLiteral("/inhalt")), QByteArray("bleibt"));
    // Saving must not create a missing parent folder.
    EXPECT_FALSE(QFileInfo::exists(path("gibtsnicht")));
}

// Writing stops with an error after 100 bytes (a full disk, as far as the program can
// tell); the file that was there before must come through whole, with no leftovers.
TEST_F(SetupFileTest, FailedWriteLeavesThePreviousFileIntact)
{
    const QString file = path("alt.hlm");
    const QByteArray old = patternFile(SetupImage::kSize);
    ASSERT_TRUE(hltest::WriteFile(file, old));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going over the 100-byte file size limit makes the write fail with an
    // error instead of ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    SetupImage image = SetupImage::NewImage();
    QString error;
    const bool ok = SetupFile::SaveSetupFile(file, image, &error);

    // The limit and the handler are restored before any check, so the checks and the later tests
    // run without the 100-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei %1 kann nicht gespeichert werden.")
                                     .arg(QDir::toNativeSeparators(file))))
        << error.toStdString();
    EXPECT_EQ(hltest::ReadFile(file).toHex(' '), old.toHex(' '));
    // Hidden files are listed too, so a temporary file left beside alt.hlm would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.hlm")});
}

} // namespace
