#pragma once
// Answers the dialogs of the archive window's "Jetzt einsammeln" as a clerk would, each
// as soon as it is the open modal one: "Einsammeln" with the given choices (or as it
// stands) and OK, "Daten lesen" and the deletion's "Daten löschen" with their start
// button. It looks for them on a short timer while it lives, so it also answers a dialog
// that opens only after the job of the one before it has ended.
#include "archivewindow/CollectChoices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

namespace hltest {

class CollectDialogs {
public:
    // `choices`: entered into "Einsammeln"; none: OK on what it shows.
    explicit CollectDialogs(std::optional<archivewindow::CollectChoices> choices = std::nullopt)
        : choices_(std::move(choices))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }

    // The titles of the dialogs answered, in order.
    QStringList titles;
    // The choices "Einsammeln" showed when it opened.
    archivewindow::CollectChoices shown;
    // Called when a progress dialog is about to be started, with its title.
    std::function<void(const QString& title)> beforeStart;

private:
    void answer()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Marked on the dialog itself: a later dialog may take an ended one's address.
        if (!dialog || !dialog->isVisible() || dialog->property("hltestAnswered").toBool())
            return;
        dialog->setProperty("hltestAnswered", true);
        titles << dialog->windowTitle();
        if (dialog->objectName() == QLatin1String("collectDialog")) {
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("exportFile"));
            auto* remove = dialog->findChild<QCheckBox*>(QStringLiteral("deleteAfter"));
            shown = {file->text(), remove->isChecked()};
            if (choices_) {
                file->setText(choices_->exportFile);
                remove->setChecked(choices_->deleteAfter);
            }
            dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            return;
        }
        if (beforeStart)
            beforeStart(dialog->windowTitle());
        dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
    }

    std::optional<archivewindow::CollectChoices> choices_;
    QTimer timer_;
};

} // namespace hltest
