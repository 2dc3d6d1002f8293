// The real file dialog as the user meets it: the file types offered, a name with a wildcard
// that only filters, and a typed name that is chosen with the default suffix.
#include "docview/FileDialog.h"
#include "docview/FileNameDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `drive` on the file dialog once it is open, as the user at it.
void WhenDialogOpens(std::function<void(docview::FileNameDialog&)> drive)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        auto* dialog = qobject_cast<docview::FileNameDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        drive(*dialog);
    });
    timer->start();
}

QStringList typesShown(const QFileDialog& dialog)
{
    QStringList types;
    if (const auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < combo->count(); ++i)
            types << combo->itemText(i);
    }
    return types;
}

TEST(FileDialogTest, AWildcardOnlyFiltersAndATypedNameIsChosen)
{
    QTemporaryDir dir;
    docview::FileDialogRequest request;
    request.mode = docview::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("ASCII-Export Speichern unter ");
    request.filters = QStringList{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*)")};
    request.defaultSuffix = QStringLiteral("TXT");
    request.suggestion = QStringLiteral("*.TXT");
    request.directory = dir.path();
    request.confirmOverwrite = false;

    struct Step {
        QString typed;
        bool stillOpen;
        QString type; // the file type shown afterwards
        QString field;
    };
    std::vector<Step> seen;
    QStringList offered;
    WhenDialogOpens([&](docview::FileNameDialog& dialog) {
        offered = typesShown(dialog);
        QLineEdit* field = dialog.nameField();
        ASSERT_NE(field, nullptr);
        // The suggestion as it stands, a pattern of the user's own, then a name.
        for (const QString& typed : {field->text(), QStringLiteral("*.dat"), QStringLiteral("zeiten")}) {
            field->setText(typed);
            QTest::keyClick(field, Qt::Key_Return);
            seen.push_back({typed, dialog.isVisible(), dialog.selectedNameFilter(), field->text()});
            if (!dialog.isVisible())
                return;
        }
    });
    const QString chosen = docview::AskFileName(nullptr, request);

    EXPECT_EQ(offered, request.filters);
    ASSERT_EQ(seen.size(), 3u) << "the dialog closed on " << seen.back().typed.toStdString();
    EXPECT_TRUE(seen[0].stillOpen);
    EXPECT_EQ(seen[0].type, "Textdateien (*.txt)") << "a typed *.TXT names the offered type";
    EXPECT_EQ(seen[0].field.toLower(), "*.txt");
    EXPECT_TRUE(seen[1].stillOpen);
    EXPECT_EQ(seen[1].type, "*.dat");
    EXPECT_EQ(seen[1].field, "*.dat");
    EXPECT_FALSE(seen[2].stillOpen);
    EXPECT_EQ(chosen, QDir(dir.path()).filePath(QStringLiteral("zeiten.TXT")));
}

TEST(FileDialogTest, WildcardsMakeAPattern)
{
    for (const char* name : {"*.TXT", "daten?.hld", "/tmp/*"})
        EXPECT_TRUE(docview::FileNameDialog::IsPattern(QString::fromUtf8(name))) << name;
    for (const char* name : {"zeiten.TXT", "", "Büro 1.hld", "Bericht [alt].hld"})
        EXPECT_FALSE(docview::FileNameDialog::IsPattern(QString::fromUtf8(name))) << name;
}

} // namespace
