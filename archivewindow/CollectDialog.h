#pragma once
// "Archiv > Jetzt einsammeln": what the collection does besides storing the readout, the
// choices of the weekly job: the ASCII export the new rows are appended to (typed, or chosen
// with "…"; empty: none) and "Danach im Terminal löschen". The deletion is offered only when
// the program can run it. The terminal is read after OK.
#include "archivewindow/CollectChoices.h"
#include "docview/Dialog.h"

class QCheckBox;
class QLineEdit;

namespace archivewindow {

class CollectDialog : public docview::Dialog {
    Q_OBJECT
public:
    CollectDialog(const CollectChoices& choices, bool canDelete, QWidget* parent = nullptr);

    // The choices as they stand (the export file's name trimmed).
    CollectChoices choices() const;

private:
    void chooseExportFile();

    QLineEdit* exportFile_ = nullptr;
    QCheckBox* deleteAfter_ = nullptr;
};

} // namespace archivewindow
