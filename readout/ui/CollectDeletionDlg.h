#pragma once
// The deletion after "Jetzt einsammeln": deletes the terminal's data only when it has
// recorded nothing since the collected read (JOB_DELETE_UNCHANGED on that read's memory).
// No close box, as "Daten löschen". It shows no box of its own: its final code is the
// window's to say, in the words of the collection (CollectDeletion).
#include "records/DataImage.h"
#include "transferui/ProgressDialog.h"

#include <optional>

namespace hlminid {

class CollectDeletionDlg : public transferui::ProgressDialog {
    Q_OBJECT
public:
    CollectDeletionDlg(hl::TransferWorker& worker, const records::DataImage& readout, QWidget* parent = nullptr);

    // The job's final code; none when the dialog closed before the job was started.
    std::optional<int> final() const { return final_; }

protected:
    void onReport(int code, int value) override;

private:
    std::optional<int> final_;
};

} // namespace hlminid
