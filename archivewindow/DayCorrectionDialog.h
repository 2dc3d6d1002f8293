#pragma once
// A day of one person in the archive window: its periods as the terminal recorded them and as
// they count, corrected; and the corrections a clerk makes there, each with its reason
// (archive::Corrections): end the chosen recorded period at a time, add a period, change the
// chosen one's start, end or key, take it out, or acknowledge the day as it is. A refusal
// (no reason, a closed month ...) is shown and changes nothing.
#include "docview/Dialog.h"

#include "archive/Archive.h"

#include <QDate>

class QLineEdit;
class QListWidget;
class QSpinBox;
class QTimeEdit;

namespace archivewindow {

class DayCorrectionDialog : public docview::Dialog {
    Q_OBJECT
public:
    DayCorrectionDialog(archive::Archive& archive, std::int32_t ident, QDate day, QWidget* parent = nullptr);

    // Whether a correction was made: the window reads its figures again.
    bool changed() const { return changed_; }

private:
    void fill();
    void correct(int kind); // an archive::Correction::Kind
    void say(const QString& error);

    archive::Archive& archive_;
    std::int32_t ident_;
    QDate day_;
    bool changed_ = false;
    QListWidget* recorded_ = nullptr;
    QListWidget* corrected_ = nullptr;
    QTimeEdit* start_ = nullptr;
    QTimeEdit* end_ = nullptr;
    QSpinBox* key_ = nullptr;
    QLineEdit* reason_ = nullptr;
};

} // namespace archivewindow
