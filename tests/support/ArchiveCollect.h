#pragma once
// "Archiv > Jetzt einsammeln" against the simulated terminal, for the archive window's
// tests: a terminal with three days of events on a line straight into it, an empty archive
// folder, the choices of earlier runs forgotten (test mode), and the command run with its
// dialogs answered (CollectDialogs) until the worker is idle again.
#include "CollectDialogs.h"
#include "SimFixture.h"
#include "SimulatedLine.h"
#include "WaitUntil.h"

#include "archivewindow/ArchiveView.h"
#include "archivewindow/CollectChoices.h"
#include "link/TransferWorker.h"
#include "readout/core/ReadoutTransactions.h"

#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace hltest {

class ArchiveCollect : public SimFixture {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings().remove(QStringLiteral("Einsammeln"));
        SimFixture::SetUp();
        recordDays(hlsim::Storage::Events, 3);
        // On a line straight into the terminal: its answers never wait for a loaded machine.
        worker.setLineOpener(hltest::SimulatedLineTo(terminal()));
        folder = dir.filePath(QStringLiteral("archiv"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Runs "Jetzt einsammeln", entering `choices` in its first dialog (none: as shown) and
    // starting the read and any deletion in their progress dialogs.
    void collect(archivewindow::ArchiveView& view, std::optional<archivewindow::CollectChoices> choices = {})
    {
        CollectDialogs dialogs(std::move(choices));
        dialogs.beforeStart = [this, &view](const QString& title) {
            if (title == QLatin1String("Daten lesen")) {
                const auto* note = view.window()->findChild<QLabel*>(QStringLiteral("notePane"));
                noteWhileReading = note ? note->text() : QString();
            }
            if (beforeStart)
                beforeStart(title);
        };
        ASSERT_TRUE(view.runCommand(archivewindow::ArchiveView::ID_JETZT_EINSAMMELN));
        ASSERT_TRUE(hltest::WaitUntil([this] { return worker.command() == 0; }));
        titles = dialogs.titles;
        shown = dialogs.shown;
    }

    QTemporaryDir dir;
    QString folder;
    hl::TransferWorker worker{hl::LinkProfile::Readout(), hlminid::ReadoutJobs()};
    QString noteWhileReading;            // the status bar's note while the terminal is read
    QStringList titles;                  // the dialogs of the last collection, in order
    archivewindow::CollectChoices shown; // what "Einsammeln" showed at the last collection
    // Called before a progress dialog of the collection is started, with its title.
    std::function<void(const QString& title)> beforeStart;
};

} // namespace hltest
