/*
 * Fills the shared About dialog with the program's title, icon and version line, adding nothing
 * else.
 */
#include "setup/ui/CInfoDlg.h"

#include "setup/ui/CHLminiApp.h"

namespace hlmini {

CInfoDlg::CInfoDlg(QWidget* parent)
    : docview::AboutDialog(QStringLiteral("Info über Horalux Dere SetUp"), CHLminiApp::ProgramIcon(),
                           QStringLiteral("Horalux Dere Version 1.5"), parent)
{
}

CInfoDlg::~CInfoDlg() = default;

} // namespace hlmini
