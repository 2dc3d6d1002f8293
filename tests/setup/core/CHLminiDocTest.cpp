/*
 * Tests the document that holds a SetupImage for editing, and how its calls change the image and
 * the modified flag. onNewDocument resets the image to SetupImage::NewImage and clears the flag.
 * saveFile and loadFile clear the flag on success, while a refused load leaves both the image and
 * the flag as they were. SetFTastName and GetFTastName pass key names through Windows-1252 and
 * refuse foreign characters and indexes outside 0 to 19. takeReadImage replaces the whole image
 * with a terminal's copy, leaves the document modified and tells the views to redraw.
 */
#include "FileBytes.h"
#include "setup/core/CHLminiDoc.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using hlmini::CHLminiDoc;
using hlmini::SetupImage;

namespace {

TEST(CHLminiDoc, NewDocumentHoldsTheDefaultImageUnmodified)
{
    // The byte change and the set flag give onNewDocument something to undo, so a reset can be
    // told apart from an object that was never touched.
    CHLminiDoc doc;
    doc.image()[100] = 0x42;
    doc.setModifiedFlag(true);
    ASSERT_TRUE(doc.onNewDocument());
    EXPECT_EQ(doc.image(), SetupImage::NewImage());
    EXPECT_FALSE(doc.isModified());
}

TEST(CHLminiDoc, SavingANewDocumentWritesTheDefaultFile)
{
    QTemporaryDir dir;
    CHLminiDoc doc;
    ASSERT_TRUE(doc.onNewDocument());
    doc.setModifiedFlag(true);
    QString error;
    ASSERT_TRUE(doc.saveFile(dir.filePath("neu.hlm"), &error)) << error.toStdString();
    EXPECT_FALSE(doc.isModified());
    QByteArray expected(SetupImage::kSize, '\0');
    // The expected file is the default image's leading bytes followed by zeros up to
    // SetupImage::kSize, the same bytes SetupFileTest expects from a saved new image.
    const QByteArray start =
        QByteArray::fromHex("0E E8 00 00 00 00 E8 FD 2C 00 00 E8 FD 00 00 00 00 6B 65 16 C0 A8");
    expected.replace(0, start.size(), start);
    EXPECT_EQ(hltest::ReadFile(dir.filePath("neu.hlm")).toHex(' '), expected.toHex(' '));
}

TEST(CHLminiDoc, RefusedFileLeavesImageAndModifiedStateAlone)
{
    QTemporaryDir dir;
    const QString shortFile = dir.filePath("kurz.hlm");
    {
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 561 bytes, one below the 562 at which SetupFileTest finds that a file starts to load.
        f.write(QByteArray(561, '\x33'));
    }
    CHLminiDoc doc;
    ASSERT_TRUE(doc.onNewDocument());
    doc.image()[40] = 'X';
    doc.setModifiedFlag(true);
    // The copy is taken after the edits, so a failed load is checked against the edited, modified
    // state and not against the new image.
    const SetupImage before = doc.image();

    QString error;
    EXPECT_FALSE(doc.loadFile(shortFile, &error));
    EXPECT_EQ(error, QStringLiteral("Unerwartetes Dateiformat."));
    EXPECT_EQ(doc.image(), before);
    EXPECT_TRUE(doc.isModified());
}

TEST(CHLminiDoc, LoadingReplacesTheImageAndForcesTheMarker)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("voll.hlm");
    QByteArray content(SetupImage::kSize, '\x5C');
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    CHLminiDoc doc;
    ASSERT_TRUE(doc.onNewDocument());
    QString error;
    ASSERT_TRUE(doc.loadFile(file, &error)) << error.toStdString();
    EXPECT_FALSE(doc.isModified());
    // Every byte comes through as written except 17 and 18, which loading overwrites with 0x6B
    // 0x65.
    content[17] = 0x6B;
    content[18] = 0x65;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(doc.image().data()), SetupImage::kSize).toHex(' '),
              content.toHex(' '));
}

TEST(CHLminiDoc, KeyNamesAreWindows1252)
{
    struct Case {
        int index;
        QString name;
        std::string bytes;  // stored
        QString readBack;
    };
    // Index 19 is the last slot and shows the 15-byte cut: "Größenänderungen" has 16 characters,
    // so its final n is lost both in storage and when read back. Index 2 with an empty name
    // empties the slot instead of keeping the old name.
    const Case cases[] = {
        {0, QStringLiteral("Überstunden"), "\xDC" "berstunden", QStringLiteral("Überstunden")},
        {1, QStringLiteral("Spesen 5 €"), "Spesen 5 \x80", QStringLiteral("Spesen 5 €")},
        {19, QStringLiteral("Größenänderungen"), "Gr\xF6\xDF" "en\xE4nderunge", QStringLiteral("Größenänderunge")},
        {2, QString(), "", QString()},
    };
    for (const Case& c : cases) {
        CHLminiDoc doc;
        ASSERT_TRUE(doc.onNewDocument());
        // An old name goes into the slot first, so each case proves that SetFTastName overwrites
        // it rather than writing into an empty slot.
        doc.image().setKeyNameBytes(c.index, "alter Name");
        EXPECT_TRUE(doc.SetFTastName(c.index, c.name)) << c.index;
        EXPECT_EQ(doc.image().keyNameBytes(c.index), c.bytes) << c.index;
        EXPECT_EQ(doc.GetFTastName(c.index), c.readBack) << c.index;
    }
}

TEST(CHLminiDoc, NameWithoutWindows1252CharacterIsRefused)
{
    // Each name holds at least one character that Windows-1252 cannot encode, and that one
    // character is enough to refuse the whole name.
    const QString refused[] = {QStringLiteral("Ω-Zeit"), QStringLiteral("Büro 日"), QStringLiteral("Łódź")};
    for (const QString& name : refused) {
        CHLminiDoc doc;
        ASSERT_TRUE(doc.onNewDocument());
        doc.image().setKeyNameBytes(3, "Pause");
        const SetupImage before = doc.image();
        EXPECT_FALSE(doc.SetFTastName(3, name)) << name.toStdString();
        EXPECT_EQ(doc.image(), before) << name.toStdString();
        EXPECT_EQ(doc.GetFTastName(3), QStringLiteral("Pause"));
    }
}

TEST(CHLminiDoc, KeyIndexOutsideTheKeysIsRefused)
{
    CHLminiDoc doc;
    ASSERT_TRUE(doc.onNewDocument());
    const SetupImage before = doc.image();
    // -1 and 20 lie just outside the slots 0 to 19.
    for (int index : {-1, 20}) {
        EXPECT_FALSE(doc.SetFTastName(index, QStringLiteral("X"))) << index;
        EXPECT_EQ(doc.GetFTastName(index), QString()) << index;
    }
    EXPECT_EQ(doc.image(), before);
}

TEST(CHLminiDoc, ReadImageIsTakenWithReadMarkerAndModified)
{
    // The read dialog's copy: zero, then the terminal's 512 bytes and the firmware version.
    SetupImage copy;
    for (int i = 0; i < 512; ++i)
        copy[i] = static_cast<std::uint8_t>(i * 13 + 1);
    copy[SetupImage::kVersionMajor] = 1;
    copy[SetupImage::kVersionMinor] = 4;
    copy[SetupImage::kVersionKnown] = 1;

    CHLminiDoc doc;
    ASSERT_TRUE(doc.onNewDocument());
    for (int i = 516; i < SetupImage::kSize; ++i)
        doc.image()[i] = 0xEE;  // nothing of the old image may survive
    int redraws = 0;
    // Counts the viewsNeedUpdate emissions, because takeReadImage must notify the views at least
    // once.
    QObject::connect(&doc, &docview::Document::viewsNeedUpdate, [&] { ++redraws; });

    doc.takeReadImage(copy);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(doc.image()[i], copy[i]) << "byte " << i;
    // Bytes 512 to 515 must read 1, 1, 4, 1 after takeReadImage: the read marker and the version
    // bytes of the copy.
    EXPECT_EQ(doc.image()[512], 1);
    EXPECT_EQ(doc.image()[513], 1);
    EXPECT_EQ(doc.image()[514], 4);
    EXPECT_EQ(doc.image()[515], 1);
    // Every byte after 515 must be zero again, because the 0xEE filler shows that the old image is
    // replaced whole and not merged with the copy.
    for (int i = 516; i < SetupImage::kSize; ++i)
        ASSERT_EQ(doc.image()[i], 0) << "byte " << i;
    // Unlike a successful load, taking a read image leaves the document marked modified.
    EXPECT_TRUE(doc.isModified());
    EXPECT_GE(redraws, 1);
}

} // namespace
