#pragma once
// Page "Grundeinstellung" of the setup editor: battery operation, acoustic messages,
// storage method, automatic switch-off and blink duration.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace hlmini {

struct SetupEditValues;

class CEditGrund : public QWidget {
    Q_OBJECT
public:
    // Edits the basic settings of `values`; `values` must outlive the page.
    explicit CEditGrund(SetupEditValues& values, QWidget* parent = nullptr);

    // save == false: values into the controls. save == true: in the order blink duration
    // (0..65000), acoustic messages, battery, switch-off (0..65000), storage method; false
    // after a refusal.
    bool exchange(bool save);

private:
    SetupEditValues& values_;
    QCheckBox* battery_;
    QCheckBox* acoustic_;
    QRadioButton* eventRecording_;
    QRadioButton* dailyStatistics_;
    QLineEdit* switchOff_;
    QLineEdit* blink_;
};

} // namespace hlmini
