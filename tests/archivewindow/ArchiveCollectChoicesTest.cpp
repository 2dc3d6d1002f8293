// "Archiv > Jetzt einsammeln" as the weekly collection, in the program's window against the
// simulated terminal: the export and the deletion chosen in "Einsammeln" done and said; the
// deletion left out when the collection did not store everything or the terminal recorded
// since the read; the choices kept for the next collection.
#include "ArchiveCollect.h"
#include "MessageRecorder.h"

#include "archive/Archive.h"
#include "archivewindow/ArchiveDocument.h"
#include "archivewindow/ArchiveView.h"
#include "archivewindow/CollectDialog.h"
#include "docview/DocTemplate.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/RecordState.h"
#include "readout/ui/CChildFrame.h"
#include "readout/ui/CHLminiDView.h"
#include "readout/ui/CMainFrame.h"
#include "readout/ui/DeleteForCollection.h"
#include "readout/ui/ReadForCollection.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace archivewindow;

namespace {

class ArchiveCollectChoicesTest : public hltest::ArchiveCollect {
protected:
    // The program's main frame with the archive window on the folder, which deletes as the
    // program does.
    void openWindow()
    {
        docTemplate = std::make_unique<docview::DocTemplate>(
            QStringLiteral("HLmini"), QStringLiteral("Dateityp HLmini (*.hld)"), QStringLiteral("hld"),
            [] { return new hlminid::CHLminiDDoc; },
            [this](docview::Document* d) {
                return new hlminid::CHLminiDView(static_cast<hlminid::CHLminiDDoc*>(d), worker, {});
            },
            [] { return new hlminid::CChildFrame; });
        frame = std::make_unique<hlminid::CMainFrame>(*docTemplate, worker);
        auto* doc = new ArchiveDocument;
        ArchiveLocation location;
        location.folder = folder;
        QString error;
        ASSERT_TRUE(doc->open(location, &error)) << error.toStdString();
        view = new ArchiveView(doc, hlminid::ReadForCollection(worker), hlminid::DeleteForCollection(worker));
        frame->addDocumentWindow(doc, view);
    }

    QString note() const { return frame->findChild<QLabel*>(QStringLiteral("notePane"))->text(); }
    bool terminalHoldsRecords() { return hlminid::TerminalHoldsRecords(terminal().memory().data()); }
    QString exportPath() const { return dir.filePath(QStringLiteral("export.txt")); }

    std::unique_ptr<docview::DocTemplate> docTemplate;
    std::unique_ptr<hlminid::CMainFrame> frame;
    ArchiveView* view = nullptr;
};

TEST_F(ArchiveCollectChoicesTest, ExportsAndDeletesAsTheWeeklyCollectionAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_TRUE(terminalHoldsRecords());
    MessageRecorder boxes;
    collect(*view, CollectChoices{exportPath(), true});

    EXPECT_EQ(titles, (QStringList{QStringLiteral("Einsammeln"), QStringLiteral("Daten lesen"),
                                   QStringLiteral("Daten löschen")}));
    EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? std::string() : boxes.texts.front().toStdString());
    EXPECT_FALSE(terminalHoldsRecords());
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("^Eingesammelt: (\\d+) neue Zeilen, 0 vervollständigt(, \\d+ offen)?; "
                                          "Export: (\\d+) Zeilen; im Terminal gelöscht$"))
            .match(note());
    ASSERT_TRUE(said.hasMatch()) << note().toStdString();
    EXPECT_GT(said.captured(1).toInt(), 0);
    // The export holds its header and a line per exported row.
    QFile exported(exportPath());
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll().count('\n'), said.captured(3).toInt() + 1);
    EXPECT_TRUE(frame->findChild<QLabel*>(QStringLiteral("notePane"))
                    ->toolTip()
                    .endsWith(QStringLiteral("Daten im Terminal gelöscht.")));
}

// The deletion is asked for, but must not run: nothing is deleted, and the status bar says so.
struct KeptCase {
    const char* name;
    // Damages the archive before the collection, or makes the terminal record during it.
    std::function<void()> arrange;
    QStringList dialogs;
    const char* box; // the start of the box's last line; empty: no box
    const char* details;
};

TEST_F(ArchiveCollectChoicesTest, DeletesNothingUnlessEverythingIsStoredAndTheTerminalUnchanged)
{
    const QString read = QStringLiteral("Daten lesen"), ask = QStringLiteral("Einsammeln"),
                  remove = QStringLiteral("Daten löschen");
    const KeptCase cases[] = {
        {"an archive that cannot be written",
         [this] {
             QFile file(QDir(folder).filePath(archive::Archive::FileName()));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(file.write(QByteArray(8192, 'x')), 8192);
         },
         {ask, read}, "Im Terminal nicht gelöscht, weil die Sammlung nicht alles gesichert hat.",
         "Im Terminal nicht gelöscht, weil die Sammlung nicht alles gesichert hat."},
        {"a terminal that recorded since the read",
         [this] {
             beforeStart = [this](const QString& title) {
                 if (title == QStringLiteral("Daten löschen"))
                     recordDays(hlsim::Storage::Events, 4);
             };
         },
         {ask, read, remove}, "", "Das Terminal hat seit dem Lesen aufgezeichnet; seine Daten werden nicht gelöscht."},
    };
    int number = 0;
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An archive of its own, and the terminal as read first.
        folder = dir.filePath(QStringLiteral("archiv%1").arg(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        recordDays(hlsim::Storage::Events, 3);
        beforeStart = nullptr;
        ASSERT_NO_FATAL_FAILURE(openWindow());
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        MessageRecorder boxes;
        collect(*view, CollectChoices{QString(), true});
        EXPECT_EQ(titles, c.dialogs);
        EXPECT_TRUE(terminalHoldsRecords());
        EXPECT_TRUE(note().endsWith(QStringLiteral("; im Terminal nicht gelöscht"))) << note().toStdString();
        EXPECT_TRUE(frame->findChild<QLabel*>(QStringLiteral("notePane"))
                        ->toolTip()
                        .contains(QString::fromUtf8(c.details)));
        if (*c.box == '\0') {
            EXPECT_TRUE(boxes.texts.empty());
        } else {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_TRUE(boxes.texts.front().split(QLatin1Char('\n')).last().startsWith(QString::fromUtf8(c.box)))
                << boxes.texts.front().toStdString();
        }
        view = nullptr;
        frame.reset();
    }
}

TEST_F(ArchiveCollectChoicesTest, TheChoicesAreKeptForTheNextCollection)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    collect(*view);
    EXPECT_EQ(shown.exportFile, QString());
    EXPECT_FALSE(shown.deleteAfter);

    collect(*view, CollectChoices{exportPath(), true});
    // The next collection, in this window and in a window opened later, offers the same.
    collect(*view);
    EXPECT_EQ(shown.exportFile, exportPath());
    EXPECT_TRUE(shown.deleteAfter);
    view = nullptr;
    frame.reset();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    collect(*view, CollectChoices{QString(), false});
    EXPECT_EQ(shown.exportFile, exportPath());
    EXPECT_TRUE(shown.deleteAfter);
    const CollectChoices kept = CollectChoices::Load();
    EXPECT_EQ(kept.exportFile, QString());
    EXPECT_FALSE(kept.deleteAfter);

}

TEST(CollectDialogTest, AProgramThatCannotDeleteIsNotOfferedTheDeletion)
{
    const CollectChoices remembered{QStringLiteral("/tmp/export.txt"), true};
    for (const bool canDelete : {true, false}) {
        SCOPED_TRACE(canDelete);
        CollectDialog dlg(remembered, canDelete);
        const auto* box = dlg.findChild<QCheckBox*>(QStringLiteral("deleteAfter"));
        EXPECT_EQ(box->isEnabled(), canDelete);
        EXPECT_EQ(dlg.choices().deleteAfter, canDelete);
        EXPECT_EQ(dlg.choices().exportFile, remembered.exportFile);
    }
}

} // namespace
