/*
 * Gives the shared port dialog the readout program's own layout. readoutLayout builds it fresh for
 * each dialog: the caption "COM einstellen" and fixed positions for the label, number field, hint
 * and buttons.
 */
#include "readout/ui/CComDlg.h"

namespace hlminid {

namespace {

transferui::PortDialog::Layout readoutLayout()
{
    transferui::PortDialog::Layout layout;
    layout.label = QStringLiteral("COM einstellen");
    layout.labelAt = {15, 8};
    layout.numberAt = {75, 5};
    layout.numberWidth = 20;
    layout.hintAt = {76, 23};
    layout.buttonsX = 115;
    return layout;
}

} // namespace

CComDlg::CComDlg(int comNumber, const hl::PortTable& ports, QWidget* parent)
    : PortDialog(comNumber, ports, readoutLayout(), parent)
{
}

} // namespace hlminid
