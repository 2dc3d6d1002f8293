#include "archivewindow/DateField.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace archivewindow {

DateField::DateField(const QString& name, const QString& format, QWidget* parent, bool popup) : QDateEdit(parent)
{
    setObjectName(name);
    setDisplayFormat(format);
    setDateRange(First(), Last());
    setCalendarPopup(popup);
    // A click goes to the text field inside, not to this widget.
    lineEdit()->installEventFilter(this);
}

bool DateField::eventFilter(QObject* watched, QEvent* event)
{
    // After the click the cursor stands inside a part; typed digits would be inserted into it
    // and refused as no date. Selected, the part is replaced by what is typed. A dragged
    // selection stays as it is.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText() &&
        currentSection() != NoSection)
        setSelectedSection(currentSection());
    return QDateEdit::eventFilter(watched, event);
}

bool DateField::focusNextPrevChild(bool next)
{
    // QDateEdit moves Tab from part to part; in a dialog Tab goes to the next field.
    return QWidget::focusNextPrevChild(next);
}

} // namespace archivewindow
