#pragma once
// "Uhr im Horalux stellen": asks for the date and time to set the terminal's clock to.
#include "docview/Dialog.h"

#include <ctime>

class QLineEdit;

namespace hlmini {

class CUhrStellenDlg : public docview::Dialog {
    Q_OBJECT
public:
    // Presets the six fields from the local time of `now`.
    explicit CUhrStellenDlg(QWidget* parent = nullptr, std::time_t now = std::time(nullptr));

    // After Accepted: the fields as local calendar time. A day beyond the month's end
    // carries into the next month (31.04. is 01.05.). Always a time the terminal's clock
    // can hold: OK refuses any other.
    std::time_t localTime() const;

    // Takes the fields, checks them, and closes only if all are valid.
    void accept() override;

private:
    bool exchange(bool save);

    int year_ = 0;
    int minute_ = 0;
    int month_ = 0;
    int second_ = 0;
    int hour_ = 0;
    int day_ = 0;

    QLineEdit* monthEdit_;
    QLineEdit* dayEdit_;
    QLineEdit* yearEdit_;
    QLineEdit* hourEdit_;
    QLineEdit* minuteEdit_;
    QLineEdit* secondEdit_;
};

} // namespace hlmini
