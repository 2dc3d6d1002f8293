/*
 * Fills the shared About box with the readout program's title, its painted icon and the version
 * text, and adds no behaviour of its own.
 */
#include "readout/ui/CInfoDlg.h"

#include "readout/ui/CHLminiDApp.h"

namespace hlminid {

CInfoDlg::CInfoDlg(QWidget* parent)
    : docview::AboutDialog(QStringLiteral("Info über Horalux Dere Daten lesen"), CHLminiDApp::ProgramIcon(),
                           QStringLiteral("Horalux Dere Version 1.4"), parent)
{
}

CInfoDlg::~CInfoDlg() = default;

} // namespace hlminid
