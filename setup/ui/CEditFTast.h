#pragma once
// Page "Bezeichnung der F-Tasten" of the setup editor: the number of function keys, set
// with an up-down control between 1 and 20, and the names of F1 to F20. Only the names of
// the keys in use are editable; the others keep and hand back what they hold.
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QToolButton;

namespace hlmini {

struct SetupEditValues;

class CEditFTast : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxNameChars = 15;

    // Edits `values.names` and `values.keyCount`; `values` must outlive the page.
    explicit CEditFTast(SetupEditValues& values, QWidget* parent = nullptr);

    // save == false: values into the fields. save == true: each name (at most 15
    // characters), then the number of keys, into the values; false after a refusal.
    bool exchange(bool save);

    // Enables the name field and label of Fk exactly when the number of keys is at least k.
    void UpdateControls();

    // An arrow of the up-down control (also the Up/Down keys in the count field): the count
    // moves by `delta` and is kept within 1..20; a count outside (an image never set up)
    // thus becomes 1 or 20 at the first step.
    void stepKeyCount(int delta);

    QLineEdit* nameField(int index) const { return names_[static_cast<std::size_t>(index)]; }
    QLabel* keyLabel(int index) const { return labels_[static_cast<std::size_t>(index)]; }
    QLineEdit* countField() const { return countEdit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SetupEditValues& values_;
    std::array<QLineEdit*, 20> names_{};
    std::array<QLabel*, 20> labels_{};
    QLineEdit* countEdit_;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace hlmini
