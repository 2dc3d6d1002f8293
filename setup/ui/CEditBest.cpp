/*
 * The "Bestätigungsaufforderung" page builds its controls at dialog-unit positions and moves
 * values between them and the setup values through exchange. It greys either the prompt group or
 * the time-out row, depending on promptActive. opened_ holds the values as they were when the page
 * was built, and every check passes a field whose value, or pair of values, is unchanged since
 * then, so stored values outside the page's ranges survive untouched. exchange(true) stops at the
 * first refused field, and the check box writes promptActive into the values on every click.
 */
#include "setup/ui/CEditBest.h"

#include "docview/DataExchange.h"
#include "docview/DialogUnits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace hlmini {

namespace {
// The ranges printed beside the fields.
constexpr int kMaxDuration = 255;
// These are also the upper limits that checkRange enforces; the lower limit is 0 for every field.
constexpr int kMaxInterval = 65000;
constexpr int kMaxIntervalCount = 100;
} // namespace

CEditBest::CEditBest(SetupEditValues& values, QWidget* parent)
    : QWidget(parent), values_(values), opened_(values)
{
    setWindowTitle(QStringLiteral("Bestätigungsaufforderung"));
    const docview::DialogUnits du(font());
    // Fixed size of 340 by 220 dialog units, converted to pixels through the page font.
    setFixedSize(du.x(340), du.y(220));

    promptActive_ = new QCheckBox(QStringLiteral("Bestätigungsaufforderung aktivieren"), this);
    promptActive_->setObjectName(QStringLiteral("1009"));
    du.place(promptActive_, 14, 7, 130, 10);
    group_ = new QGroupBox(QStringLiteral("Bestätigungsaufforderung"), this);
    group_->setObjectName(QStringLiteral("1067"));
    du.place(group_, 9, 27, 315, 147);
    // The group box is in inGroup_ itself, so it greys together with its controls.
    inGroup_.push_back(group_);

    // Controls of the template are siblings on the page, positioned in page units; the
    // ones inside the group box are collected so that they grey with it.
    // A caption too long for its cell grows away from its field, or wraps where that
    // would run into the next control.
    enum Fit { AsPlaced, KeepRightEdge, WrapLines };
    // Returns the label, so that the caller can give it its field as buddy in the same expression.
    auto label = [&](std::vector<QWidget*>& list, int id, const char* text, int x, int y, int w, int h,
                     Fit fit = AsPlaced) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::number(id));
        l->setWordWrap(fit == WrapLines);
        // KeepRightEdge keeps the caption's right edge against its field by growing leftwards;
        // every other caption grows rightwards.
        du.place(l, x, y, w, h,
                         fit == KeepRightEdge ? docview::DialogUnits::Grow::Leftwards : docview::DialogUnits::Grow::Rightwards);
        list.push_back(l);
        return l;
    };
    auto field = [&](std::vector<QWidget*>& list, int id, int x, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        du.place(e, x, y, 30, 14);
        list.push_back(e);
        return e;
    };

    // The label is created and listed before its field, because since C++17 the called expression
    // is evaluated before the argument; the field is stored in its member before it becomes the
    // buddy.
    label(inGroup_, 1066, "Dauer der Bestätigungsaufforderung:", 137, 40, 120, 8, KeepRightEdge)->setBuddy(
        promptDuration_ = field(inGroup_, 1003, 261, 37));
    label(inGroup_, 1065, "Sec.", 295, 40, 16, 8);
    label(inGroup_, 1064, "0...255", 263, 52, 30, 8);

    label(inGroup_, 1063, "Intervall für 1. Aufforderung:", 14, 68, 95, 8);
    label(inGroup_, 1036, "kleinstes", 123, 68, 30, 8)->setBuddy(smallest1_ = field(inGroup_, 1004, 159, 64));
    label(inGroup_, 1061, "Sec.", 193, 68, 16, 8);
    label(inGroup_, 1062, "0...65000", 159, 82, 35, 8);
    label(inGroup_, 1060, "größtes", 229, 68, 30, 8)->setBuddy(largest1_ = field(inGroup_, 1005, 261, 64));
    label(inGroup_, 1058, "Sec.", 295, 68, 16, 8);
    label(inGroup_, 1059, "0...65000", 261, 82, 35, 8);

    // Wraps within its 105 units, which end at 119, instead of running into the "kleinstes"
    // caption at 123.
    label(inGroup_, 1057, "Intervall für 2.,3. ... Aufforderung:", 14, 100, 105, 8, WrapLines);
    label(inGroup_, 1056, "kleinstes", 123, 100, 30, 8)->setBuddy(smallest23_ = field(inGroup_, 1006, 159, 96));
    label(inGroup_, 1054, "Sec.", 193, 100, 16, 8);
    label(inGroup_, 1055, "0...65000", 159, 114, 35, 8);
    label(inGroup_, 1042, "größtes", 229, 100, 30, 8)->setBuddy(largest23_ = field(inGroup_, 1007, 261, 96));
    label(inGroup_, 1052, "Sec.", 295, 100, 16, 8);
    label(inGroup_, 1053, "0...65000", 261, 114, 35, 8);

    label(inGroup_, 1051, "Umschaltung auf Unterbrechung nach", 14, 130, 130, 8)->setBuddy(
        intervalCount_ = field(inGroup_, 1008, 159, 127));
    label(inGroup_, 1071, "Intervallen", 193, 130, 65, 8);
    label(inGroup_, 1050, "0...100", 164, 141, 30, 8);

    duringInterruption_ = new QCheckBox(QStringLiteral("Bestätigungsaufforderung auch bei Unterbrechung"), this);
    duringInterruption_->setObjectName(QStringLiteral("1039"));
    du.place(duringInterruption_, 18, 156, 231, 10);
    inGroup_.push_back(duringInterruption_);

    // The time-out row goes to timeoutRow_, which is enabled exactly when the group is greyed.
    label(timeoutRow_, 1068, "Time Out Funktionstaste nach dieser Zeit wird auf Unterbrechung geschaltet", 14, 185,
          240, 11, WrapLines)->setBuddy(timeout_ = field(timeoutRow_, 1010, 260, 182));
    label(timeoutRow_, 1070, "Sec.", 293, 185, 16, 8);
    label(timeoutRow_, 1069, "0...65000", 259, 199, 35, 8);

    // Tab order follows the rows, top to bottom.
    QWidget* order[] = {promptActive_, promptDuration_, smallest1_, largest1_, smallest23_,
                        largest23_,    intervalCount_,  duringInterruption_, timeout_};
    // Links each entry to the next, so Tab moves through the array in order.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // clicked fires only on user clicks, not when exchange sets the box. Any state other than
    // Unchecked counts as on.
    connect(promptActive_, &QCheckBox::clicked, this, [this] {
        values_.promptActive = promptActive_->checkState() != Qt::Unchecked ? 1 : 0;
        UpdateControls();
    });

    // Fills the controls from the values first; UpdateControls then greys them according to
    // promptActive.
    exchange(false);
    UpdateControls();
}

bool CEditBest::exchange(bool save)
{
    using docview::ExchangeCheck;
    using docview::ExchangeInt;
    SetupEditValues& v = values_;
    const SetupEditValues& o = opened_;
    // Each field is read and then checked before the next one is read, so a refusal leaves the
    // later fields unread. The largest value is read before the smallest so that checkLargest can
    // compare the two.
    if (!ExchangeInt(largest1_, &v.largest1, save) ||
        (save && !checkRange(largest1_, v.largest1, o.largest1, 0, kMaxInterval)))
        return false;
    if (!ExchangeInt(smallest1_, &v.smallest1, save) ||
        (save && (!checkRange(smallest1_, v.smallest1, o.smallest1, 0, kMaxInterval) ||
                  !checkLargest(largest1_, v.largest1, v.smallest1, o.largest1, o.smallest1))))
        return false;
    // This only reads the box; the greying it drives is applied by UpdateControls.
    ExchangeCheck(promptActive_, &v.promptActive, save);
    if (!ExchangeInt(largest23_, &v.largest23, save) ||
        (save && !checkRange(largest23_, v.largest23, o.largest23, 0, kMaxInterval)))
        return false;
    if (!ExchangeInt(smallest23_, &v.smallest23, save) ||
        (save && (!checkRange(smallest23_, v.smallest23, o.smallest23, 0, kMaxInterval) ||
                  !checkLargest(largest23_, v.largest23, v.smallest23, o.largest23, o.smallest23))))
        return false;
    // checkTimeout relies on v.largest1, which has already been read above.
    if (!ExchangeInt(timeout_, &v.keyTimeout, save) ||
        (save && (!checkRange(timeout_, v.keyTimeout, o.keyTimeout, 0, kMaxInterval) || !checkTimeout())))
        return false;
    if (!ExchangeInt(promptDuration_, &v.promptDuration, save) ||
        (save && !checkRange(promptDuration_, v.promptDuration, o.promptDuration, 0, kMaxDuration)))
        return false;
    if (!ExchangeInt(intervalCount_, &v.intervalCount, save) ||
        (save && !checkRange(intervalCount_, v.intervalCount, o.intervalCount, 0, kMaxIntervalCount)))
        return false;
    ExchangeCheck(duringInterruption_, &v.promptDuringInterruption, save);
    return true;
}

bool CEditBest::checkRange(QLineEdit* edit, int value, int opened, int min, int max)
{
    // A greyed field, or one still holding its opened value, passes without a check; for example,
    // an opened 65500 left untouched is saved as it is.
    if (!edit->isEnabledTo(this) || value == opened)
        return true;
    return docview::CheckRange(edit, value, min, max);
}

bool CEditBest::checkLargest(QLineEdit* largestEdit, int largest, int smallest, int openedLargest,
                             int openedSmallest)
{
    // The span bytes hold no negative difference.
    if (largest >= smallest || !largestEdit->isEnabledTo(this) ||
        (largest == openedLargest && smallest == openedSmallest))
        return true;
    // The message names smallest..max(smallest, 65000); a smallest of 100 gives 100..65000.
    return docview::Fail(largestEdit, docview::IntegerRangeMessage(smallest, std::max(smallest, kMaxInterval)));
}

bool CEditBest::checkTimeout()
{
    // With the prompt off the time-out takes the place of the smallest 1st interval, and the
    // span of the (greyed) largest 1st interval is stored against it. A time-out above that
    // largest interval would leave a span nobody entered, and the report would show a
    // largest interval that was never on the screen: refused, naming the time-outs that fit.
    const SetupEditValues& v = values_;
    // For example, with the largest 1st interval at 500, a time-out of 600 is refused and 0..500
    // is offered instead; while the prompt is on, the greyed time-out always passes.
    if (v.keyTimeout <= v.largest1 || !timeout_->isEnabledTo(this) ||
        (v.keyTimeout == opened_.keyTimeout && v.largest1 == opened_.largest1))
        return true;
    // The min keeps the message within the field's range when an unchanged largest above 65000 was
    // opened.
    return docview::Fail(timeout_, docview::IntegerRangeMessage(0, std::min(v.largest1, kMaxInterval)));
}

void CEditBest::UpdateControls()
{
    // Exactly one of the two sets is enabled: the group while the prompt is on, the time-out row
    // while it is off.
    const bool active = values_.promptActive != 0;
    for (QWidget* w : inGroup_)
        w->setEnabled(active);
    for (QWidget* w : timeoutRow_)
        w->setEnabled(!active);
}

} // namespace hlmini
