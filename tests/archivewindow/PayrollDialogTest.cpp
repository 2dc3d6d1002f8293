// "Archiv > An Lohnabrechnung übergeben…": the check's findings shown in the dialog's list,
// which stays open; the file chosen with the chooser and written once the month is closed;
// a file that cannot be written said in a box, nothing written.
#include "ArchiveWindow.h"
#include "MessageRecorder.h"
#include "PayrollFileScenario.h"
#include "archivewindow/PayrollDialog.h"
#include "docview/FileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace hltest;

namespace {

class PayrollDialogTest : public hltest::ArchiveWindow {
protected:
    // The archive is filled by StorePayrollFileRows inside the setup callback, before the window
    // opens.
    void SetUp() override
    {
        openWindow({}, [](archive::Archive& a) {
            QString error;
            ASSERT_TRUE(StorePayrollFileRows(a, &error)) << error.toStdString();
        });
        ASSERT_TRUE(view);
        // A fixed today of 14.12.2026, from which the dialog suggests November, as the first test
        // checks.
        view->setToday([] { return QDate(2026, 12, 14); });
        view->setPayrollSource(PayrollFileSource(PayrollFileBuckets(), PayrollFileSetup()));
    }
    // Acknowledges the day first and then closes November into the archive folder. The refusal
    // seen in the first test shows that a day neither corrected nor acknowledged stands in the
    // way.
    void closeMonth()
    {
        QString error;
        ASSERT_TRUE(AcknowledgePayrollFileDay(doc.archive(), &error)) << error.toStdString();
        ASSERT_TRUE(ClosePayrollFileMonth(doc.archive(), folder, &error)) << error.toStdString();
    }
    // Runs the command; `inDialog` acts in the open dialog, which is then cancelled unless it
    // was closed. Whether the dialog was accepted.
    bool run(const std::function<void(archivewindow::PayrollDialog*)>& inDialog)
    {
        // Set only by the dialog's accepted signal, connected before inDialog acts. A reject or an
        // OK that keeps the dialog open leaves it false.
        bool accepted = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<archivewindow::PayrollDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            QObject::connect(dlg, &QDialog::accepted, [&] { accepted = true; });
            inDialog(dlg);
            // A dialog still shown is rejected so runCommand's modal loop ends.
            if (dlg->isVisible())
                dlg->reject();
        });
        EXPECT_TRUE(view->runCommand(archivewindow::ArchiveView::ID_LOHNABRECHNUNG));
        return accepted;
    }
    // The output file in the test's temporary directory.
    QString target() const { return QDir(dir.path()).filePath("lohn.txt"); }
};

QStringList items(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

TEST_F(PayrollDialogTest, FindingsInTheListThenWrittenOnceClosed)
{
    QStringList shown;
    // Before the close, OK keeps the dialog open and fills the findings list instead of writing.
    EXPECT_FALSE(run([&](archivewindow::PayrollDialog* dlg) {
        EXPECT_EQ(dlg->findChild<QDateEdit*>("month")->date(), QDate(2026, 11, 1));
        dlg->findChild<QComboBox*>("format")->setCurrentIndex(1); // Lohn und Gehalt
        dlg->findChild<QLineEdit*>("file")->setText(QDir::toNativeSeparators(target()));
        dlg->findChild<QPushButton*>("ok")->click();
        EXPECT_TRUE(dlg->isVisible());
        shown = items(dlg->findChild<QListWidget*>("findings"));
    }));
    // Five findings: four saying the month is not closed and one for Anna Arnold's unacknowledged
    // 03.11.2026.
    EXPECT_EQ(shown.size(), 5) << shown.join('\n').toStdString();
    EXPECT_EQ(shown.filter("Der Monat 11.2026 ist nicht abgeschlossen.").size(), 4);
    EXPECT_EQ(shown.filter("Anna Arnold (Ident-Nummer 101), 03.11.2026: weder korrigiert noch bestätigt: ").size(), 1);
    EXPECT_FALSE(QFile::exists(target()));

    closeMonth();
    std::vector<docview::FileDialogRequest> asked;
    // The hook records each request and answers with target(). The previous hook is kept to be put
    // back.
    const docview::FileDialogHook before = docview::SetFileDialogHook([&](const docview::FileDialogRequest& request) {
        asked.push_back(request);
        return target();
    });
    EXPECT_TRUE(run([&](archivewindow::PayrollDialog* dlg) {
        dlg->findChild<QComboBox*>("format")->setCurrentIndex(1);
        dlg->findChild<QPushButton*>("browse")->click();
        EXPECT_EQ(dlg->findChild<QLineEdit*>("file")->text(), QDir::toNativeSeparators(target()));
        dlg->findChild<QPushButton*>("ok")->click();
    }));
    // Restored before the assertions below, which may leave the test early.
    docview::SetFileDialogHook(before);
    ASSERT_EQ(asked.size(), 1u);
    // The chooser was asked once, offering a name with the month 2026-11 and starting in the
    // archive folder.
    EXPECT_EQ(asked[0].suggestion, "Lohn 2026-11 lug.txt");
    EXPECT_EQ(asked[0].directory, folder);
    QFile written(target());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("42;;;100;133,00;;;;;;\r\n"));
}

TEST_F(PayrollDialogTest, AFileThatCannotBeWrittenIsSaid)
{
    // With the month closed, the only refusals left are about the file.
    closeMonth();
    MessageRecorder boxes;
    // The folder "fehlt" is never created, so the file cannot be written.
    const QString path = QDir(dir.path()).filePath("fehlt/lohn.csv");
    EXPECT_FALSE(run([&](archivewindow::PayrollDialog* dlg) {
        dlg->findChild<QComboBox*>("format")->setCurrentIndex(2);
        dlg->findChild<QLineEdit*>("file")->setText(path);
        dlg->findChild<QPushButton*>("ok")->click();
        EXPECT_TRUE(dlg->isVisible());
        // A file that cannot be written adds no finding to the list; it is said in a box.
        EXPECT_EQ(dlg->findChild<QListWidget*>("findings")->count(), 0);
        // With the name cleared, a second OK yields the second box.
        dlg->findChild<QLineEdit*>("file")->clear();
        dlg->findChild<QPushButton*>("ok")->click();
    }));
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_TRUE(boxes.texts[0].contains("kann nicht geschrieben werden")) << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.texts[1], "Bitte eine Datei angeben.");
    EXPECT_FALSE(QFile::exists(path));
}
