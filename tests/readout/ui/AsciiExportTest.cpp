// "ASCII-Export Excel" from the view: its save dialog, its question before appending, and
// the messages for a file that cannot be opened or written.
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "MessageRecorder.h"
#include "RecordedImage.h"

#include "docview/FileDialog.h"
#include "readout/core/CHLminiDDoc.h"
#include "records/ExportLines.h"
#include "readout/ui/CHLminiDView.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace hlminid;
using namespace records;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0);
const QString kAppendQuestion = QStringLiteral("Die Datei enthält bereits Daten.\nSollen die neuen Daten angehängt werden?");

class AsciiExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last folder a file was chosen in goes to settings of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        doc.onNewDocument();
        doc.image() = readouttest::RecordedImage(2, 3, hlsim::Storage::Events, kNow);
        previousHook = docview::SetFileDialogHook([this](const docview::FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    void TearDown() override { docview::SetFileDialogHook(previousHook); }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    hl::TransferWorker worker{hl::LinkProfile::Readout(), {}};
    CHLminiDDoc doc;
    CHLminiDView view{&doc, worker, nullptr};
    QTemporaryDir dir;
    docview::FileDialogHook previousHook;
    std::vector<docview::FileDialogRequest> requests;
    QString answer; // the file dialog's choice; empty: cancelled
};

TEST_F(AsciiExportTest, TheSaveDialogAsksWithoutOverwriteQuestion)
{
    answer.clear();
    MessageRecorder boxes;
    view.OnAsciiExport();
    ASSERT_EQ(requests.size(), 1u);
    const docview::FileDialogRequest& r = requests[0];
    EXPECT_EQ(r.mode, docview::FileDialogRequest::Mode::Save);
    EXPECT_EQ(r.title, "ASCII-Export Speichern unter ");
    EXPECT_EQ(r.defaultSuffix, "TXT");
    EXPECT_EQ(r.suggestion, "*.TXT");
    EXPECT_EQ(r.filters, (QStringList{"Textdateien (*.txt)", "Alle Dateien (*)"}));
    EXPECT_FALSE(r.confirmOverwrite);
    // Cancelled: nothing asked, nothing written.
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The export's dialog starts in the folder of the readout it exports, once it has one.
TEST_F(AsciiExportTest, TheDialogStartsInTheReadoutsFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("woche")));
    doc.setFilePath(path("woche/woche.hld"));
    view.OnAsciiExport();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].directory, path("woche"));
}

TEST_F(AsciiExportTest, ExportingTwiceGivesOneHeaderAndBothExports)
{
    answer = path("zeiten.TXT");
    MessageRecorder boxes(QMessageBox::Ok);
    view.OnAsciiExport();
    EXPECT_TRUE(boxes.texts.empty()) << "a new file is written without a question";
    const DataImage first = doc.image();
    doc.image() = readouttest::RecordedImage(3, 9, hlsim::Storage::Days, kNow);
    view.OnAsciiExport();

    ASSERT_EQ(boxes.texts, std::vector<QString>{kAppendQuestion});
    EXPECT_EQ(boxes.icons[0], docview::MessageIcon::Question);
    EXPECT_EQ(boxes.requests[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(hltest::ReadFile(answer), ExportHeader() + ExportRows(first, kNow) + ExportRows(doc.image(), kNow));
    EXPECT_FALSE(doc.isModified());
}

TEST_F(AsciiExportTest, CancellingTheAppendQuestionLeavesTheFile)
{
    answer = path("alt.TXT");
    const QByteArray old = "Ident-Nummer\tF-Taste\tBenennung\tDatum\tUhrzeit\tDauer\nalte Zeile\n";
    ASSERT_TRUE(hltest::WriteFile(answer, old));
    MessageRecorder boxes(QMessageBox::Cancel);
    view.OnAsciiExport();
    EXPECT_EQ(boxes.texts, std::vector<QString>{kAppendQuestion});
    EXPECT_EQ(hltest::ReadFile(answer), old);
}

TEST_F(AsciiExportTest, AFileThatCannotBeOpenedOrWrittenIsReported)
{
    struct Case {
        const char* name;
        QString file;
        bool fullDisk;
        docview::MessageIcon icon;
        QString text; // the start of the box text
    };
    const Case cases[] = {
        {"a folder", dir.path(), false, docview::MessageIcon::Stop, "Datei kann nicht geöffnet werden"},
        {"no such folder", path("fehlt/x.TXT"), false, docview::MessageIcon::Stop, "Datei kann nicht geöffnet werden"},
        {"disk full", path("voll.TXT"), true, docview::MessageIcon::Exclamation, "Die Datei "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.file;
        MessageRecorder boxes;
        {
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace(20);
            view.OnAsciiExport();
        }
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts[0].startsWith(c.text)) << boxes.texts[0].toStdString();
        EXPECT_EQ(boxes.icons[0], c.icon);
        if (c.fullDisk) {
            EXPECT_EQ(hltest::ReadFile(c.file), QByteArray()) << "a half export is cut back";
        }
    }
}

} // namespace
