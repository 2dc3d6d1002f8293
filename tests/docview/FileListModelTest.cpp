// The file dialog's list in German under any locale (the tests run under LC_ALL=C.UTF-8).
#include "docview/FileListModel.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(FileListModelTest, SizesAndDatesInGerman)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    QFile file(dir.filePath(QStringLiteral("terminal.hlm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(562, '\0'));
    file.close();
    const QDateTime modified(QDate(2026, 6, 5), QTime(14, 7));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileSystemModel files;
    files.setRootPath(dir.path());
    const QModelIndex root = files.index(dir.path());
    QElapsedTimer timer;
    timer.start();
    while (files.rowCount(root) < 2 && timer.elapsed() < 10000)
        QTest::qWait(10);
    ASSERT_EQ(files.rowCount(root), 2);

    docview::FileListModel list;
    list.setSourceModel(&files);
    auto cell = [&](const QString& name, int column) {
        return list.mapFromSource(files.index(dir.filePath(name), column)).data().toString();
    };
    EXPECT_EQ(cell(QStringLiteral("terminal.hlm"), docview::FileListModel::kSizeColumn), "562 Bytes");
    EXPECT_EQ(cell(QStringLiteral("terminal.hlm"), docview::FileListModel::kDateColumn), "05.06.26 14:07");
    EXPECT_EQ(cell(QStringLiteral("ordner"), docview::FileListModel::kSizeColumn), "");
    EXPECT_EQ(cell(QStringLiteral("terminal.hlm"), 0), "terminal.hlm");
}

} // namespace
