#pragma once
// Page "Ident Nummer" of the setup editor: the terminal's ident number, 0 to 99999999.
#include <QWidget>

class QLineEdit;

namespace hlmini {

struct SetupEditValues;

class CEditID : public QWidget {
    Q_OBJECT
public:
    // Edits `values.ident`; `values` must outlive the page.
    explicit CEditID(SetupEditValues& values, QWidget* parent = nullptr);

    // save == false: value into the field. save == true: field into the value, refused
    // (message, focus, false) when it is no integer or outside 0..99999999.
    bool exchange(bool save);

private:
    SetupEditValues& values_;
    QLineEdit* identEdit_;
};

} // namespace hlmini
