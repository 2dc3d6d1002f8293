#pragma once
// The readout program's "Daten löschen", with the readout program's texts and without close
// box. It deletes nothing that only the terminal holds without asking: OK first reads what
// the terminal holds (JOB_READ_RECORD_STATE). When it holds records that no saved readout
// holds, the dialog asks UnsavedDataQuestion() (Ja/Nein, Nein the default); Nein closes it
// with Cancel and nothing deleted. Otherwise, or on Ja, it deletes (JOB_DELETE_UNCHANGED),
// which the terminal refuses when it has recorded since the state read: then the dialog
// judges the new state the same way.
#include "transferui/ProgressDialog.h"

#include <cstdint>
#include <functional>

namespace hlminid {

class CDatenLoeschenDlg : public transferui::ProgressDialog {
    Q_OBJECT
public:
    // Whether a saved readout holds what a state read of the terminal (`memory`, as
    // ReadRecordState leaves it) shows.
    using SavedElsewhere = std::function<bool(const std::uint8_t* memory)>;

    CDatenLoeschenDlg(hl::TransferWorker& worker, SavedElsewhere saved, QWidget* parent = nullptr);

    static QString UnsavedDataQuestion();

protected:
    void onReport(int code, int value) override;

private:
    CDatenLoeschenDlg(hl::TransferWorker& worker, hl::TransferAreaPtr memory, SavedElsewhere saved, QWidget* parent);

    // After a state read: asks where needed, then deletes or closes.
    void decide();

    hl::TransferAreaPtr memory_;
    SavedElsewhere saved_;
    bool deleting_ = false;
};

} // namespace hlminid
