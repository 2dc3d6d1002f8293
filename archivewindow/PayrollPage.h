#pragma once
// The "Sollzeit" dialog's page "Lohnabrechnung": the office's numbers at the payroll service
// (Beraternummer, Mandantennummer) and the wage type ("Lohnart") each hour bucket is paid
// under, the bucket's German name beside its field. Read when made; on OK every field is
// checked as archive::PayrollSettings checks it before anything is stored, so a refused
// number stores nothing of the page; then what was changed is stored through it.
#include "archive/Archive.h"
#include "archive/PayrollSettings.h"
#include "archivewindow/SettingsPage.h"
#include "worktime/PayrollBuckets.h"

#include <map>
#include <utility>
#include <vector>

class QLineEdit;

namespace archivewindow {

class PayrollPage : public SettingsPage {
public:
    // `archive` must outlive the page; a failed read is said in a box.
    explicit PayrollPage(archive::Archive& archive, QWidget* parent = nullptr);

    bool store(archive::WorktimeBook& book, QString* error) override;

private:
    archive::Archive& archive_;
    archive::PayrollOffice storedOffice_;
    std::map<QString, QString> storedTypes_; // by bucket key
    QLineEdit* adviser_ = nullptr;
    QLineEdit* client_ = nullptr;
    std::vector<std::pair<worktime::PayrollBucket, QLineEdit*>> wageTypes_; // every bucket, in order
};

} // namespace archivewindow
