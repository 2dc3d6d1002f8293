// The shared deletion dialog with each program's title bar: the setup program's has a close
// box, the readout program's none. Its behaviour on the line is TransferDialogsTest's.
#include "link/LinkProfile.h"
#include "link/TransferWorker.h"
#include "transferui/DeleteDataDialog.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(DeleteDataDialog, TitleBarButtonsAreTheProgramsChoice)
{
    hl::TransferWorker worker(hl::LinkProfile::Setup(), {});
    const Qt::WindowFlags noCloseBox = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    struct Case {
        const char* name;
        std::unique_ptr<transferui::DeleteDataDialog> dialog;
        bool closeBox;
    };
    Case cases[] = {
        {"default", std::make_unique<transferui::DeleteDataDialog>(worker), true},
        {"without close box", std::make_unique<transferui::DeleteDataDialog>(worker, nullptr, noCloseBox), false},
    };
    for (Case& c : cases) {
        const Qt::WindowFlags flags = c.dialog->windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.closeBox) << c.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << c.name;
        // Texts and controls do not depend on the title bar.
        EXPECT_EQ(c.dialog->windowTitle(), QStringLiteral("Daten löschen")) << c.name;
        EXPECT_EQ(c.dialog->findChild<QPushButton*>(QStringLiteral("start"))->text(), QStringLiteral("OK")) << c.name;
        EXPECT_NE(c.dialog->findChild<QProgressBar*>(), nullptr) << c.name;
    }
}

} // namespace
