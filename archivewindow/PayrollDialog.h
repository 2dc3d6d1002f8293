#pragma once
// "Archiv > An Lohnabrechnung übergeben…": the month (MM.JJJJ, the last month to begin
// with), the file's format (DATEV LODAS, DATEV Lohn und Gehalt, CSV) and the file, typed or
// chosen ("Durchsuchen…"). OK runs the check and, when it finds nothing, writes the file;
// when it refuses, the dialog stays open with what is missing in its list, one line each.
// Object names: month, format, file, browse, findings.
#include "archive/Archive.h"
#include "docview/Dialog.h"
#include "payroll/PayrollFormat.h"
#include "payroll/PayrollHandover.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;

namespace archivewindow {

class PayrollDialog : public docview::Dialog {
    Q_OBJECT
public:
    // `today` gives the last month; `folder` is where the file chooser starts.
    PayrollDialog(archive::Archive& archive, payroll::PayrollHandover::Source source,
                  std::map<std::int32_t, QString> names, QDate today, const QString& folder, QWidget* parent = nullptr);

    QDate month() const;
    payroll::PayrollFormat format() const;
    QString path() const;
    // After OK: the written file's SHA-256.
    QString hash() const { return hash_; }

    void accept() override;

private:
    void browse();

    archive::Archive& archive_;
    payroll::PayrollHandover::Source source_;
    std::map<std::int32_t, QString> names_;
    QString folder_;
    QDateEdit* month_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLabel* findingsLabel_ = nullptr;
    QListWidget* findings_ = nullptr;
    QString hash_;
};

} // namespace archivewindow
