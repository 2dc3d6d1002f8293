#pragma once
// The Sollzeit dialog's page "Arbeitszeitgesetz": the thresholds the checks apply
// (worktime::WorktimeRules), each in a field named like its setting, the law's value as the
// field's placeholder. OK stores the fields changed; an emptied field restores the law's
// value.
#include "archive/Archive.h"
#include "archivewindow/SettingsPage.h"

#include <QString>

#include <map>

class QLineEdit;

namespace archivewindow {

class WorkingTimeActPage : public SettingsPage {
public:
    explicit WorkingTimeActPage(archive::Archive& archive, QWidget* parent = nullptr);

    bool store(archive::WorktimeBook& book, QString* error) override;

private:
    std::map<QString, QLineEdit*> fields_; // by setting name
    std::map<QString, QString> read_;      // as shown when made
};

} // namespace archivewindow
