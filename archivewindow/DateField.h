#pragma once
// A date field of the archive window and its dialogs ("dd.MM.yyyy" or "MM.yyyy"), made for
// typing: a click selects the part under the mouse, so that digits typed next replace it;
// Tab leaves the field as in any other field of a dialog (the parts are reached by typing,
// the separator or the arrow keys); only the days the archive keeps (archive::SupportedDays)
// are taken, so that a mistyped year is refused where it is typed.
#include "archive/SupportedDays.h"

#include <QDateEdit>

namespace archivewindow {

class DateField : public QDateEdit {
    Q_OBJECT
public:
    // The days a field takes.
    static QDate First() { return archive::SupportedDays::First(); }
    static QDate Last() { return archive::SupportedDays::Last(); }

    // `format` as QDateEdit::setDisplayFormat; a calendar to pick from unless `popup` is false.
    DateField(const QString& name, const QString& format, QWidget* parent, bool popup = true);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace archivewindow
