#pragma once
// hlminid's archive window on an archive written by hand, for the window's tests: the rows
// stored in a new folder "archiv", with whatever else a test sets in the archive (names,
// plans, absences), then the document opened on it and its view made, all in test mode
// (no settings of the user touched).
#include "archive/Archive.h"
#include "link/TransferWorker.h"
#include "readout/core/ReadoutTransactions.h"
#include "archivewindow/ArchiveDocument.h"
#include "archivewindow/ArchiveView.h"
#include "readout/ui/ReadForCollection.h"
#include "docview/FileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QDateEdit>
#include <QDir>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace hltest {

class ArchiveWindow : public ::testing::Test {
protected:
    // Stores `rows`, lets `prepare` set more in the open archive (its ASSERTs end the
    // opening), then opens the window on it.
    void openWindow(const std::vector<archive::ArchiveRecord>& rows,
                    const std::function<void(archive::Archive&)>& prepare = {})
    {
        QStandardPaths::setTestModeEnabled(true);
        folder = dir.filePath(QStringLiteral("archiv"));
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            archive::Archive archive;
            archive::Archive::Stored stored;
            QString error;
            ASSERT_TRUE(archive.open(folder, {}, &error)) << error.toStdString();
            ASSERT_TRUE(archive.store(rows, &stored, &error)) << error.toStdString();
            if (prepare)
                prepare(archive);
            if (HasFatalFailure())
                return;
        }
        archivewindow::ArchiveLocation location;
        location.folder = folder;
        QString error;
        ASSERT_TRUE(doc.open(location, &error)) << error.toStdString();
        view = std::make_unique<archivewindow::ArchiveView>(&doc, hlminid::ReadForCollection(worker));
    }

    // Runs `command` with the file dialog answering `path`; the command's own dialog, if
    // any, is handled by `answer` when it shows.
    void run(int command, const QString& path, std::function<void(QDialog*)> answer = {})
    {
        if (answer)
            QTimer::singleShot(0, [answer] { answer(qobject_cast<QDialog*>(QApplication::activeModalWidget())); });
        const auto previous = docview::SetFileDialogHook([&](const docview::FileDialogRequest&) { return path; });
        EXPECT_TRUE(view->runCommand(command));
        docview::SetFileDialogHook(previous);
    }

    QTableWidget* table() const { return view->findChild<QTableWidget*>(QStringLiteral("summaryTable")); }

    // The period and the days chosen as the user would (the person chosen before).
    void chooseDays(const char* period, QDate from, QDate to)
    {
        auto* periods = view->findChild<QComboBox*>(QStringLiteral("periodChoice"));
        periods->setCurrentIndex(periods->findText(QString::fromUtf8(period)));
        view->findChild<QDateEdit*>(QStringLiteral("fromDate"))->setDate(from);
        view->findChild<QDateEdit*>(QStringLiteral("toDate"))->setDate(to);
    }

    QTemporaryDir dir;
    QString folder;
    hl::TransferWorker worker{hl::LinkProfile::Readout(), hlminid::ReadoutJobs()};
    archivewindow::ArchiveDocument doc;
    std::unique_ptr<archivewindow::ArchiveView> view;
};

} // namespace hltest
