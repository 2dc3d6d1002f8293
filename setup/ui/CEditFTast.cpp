/*
 * Builds the function-key page: a read-only count field with two arrow buttons beside it, and
 * twenty name fields placed in dialog units from a fixed table. The count changes only through
 * stepKeyCount, which both arrows and, through the event filter, the Up/Down keys call. Each step
 * writes the new count straight into the values and the field, then reruns UpdateControls.
 * exchange moves the names and the count between the fields and the values. The constructor runs
 * it once before UpdateControls, so that the enabled rows match the loaded count.
 */
#include "setup/ui/CEditFTast.h"

#include "docview/DataExchange.h"
#include "setup/core/SetupEditValues.h"
#include "setup/ui/CEditKonf.h"
#include "setup/ui/DialogUnits.h"
#include "terminal/Cp1252.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace hlmini {

namespace {

// Bounds for stepKeyCount; kMaxKeys also sizes the place and id tables and every loop over the
// fields.
constexpr int kMinKeys = 1;
constexpr int kMaxKeys = 20;

// Accepts exactly the texts whose every character has a Windows-1252 byte (other than the
// zero byte, which would end the name), so no name can fail to be stored.
QRegularExpression Cp1252Text()
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // escape makes each of the 255 characters literal inside the class, so that characters such as
    // ']', '-', '^' or a backslash cannot act as class syntax; the trailing * also lets an empty
    // name pass.
    return QRegularExpression(QStringLiteral("[%1]*").arg(QRegularExpression::escape(terminal::FromCp1252(all))));
}

struct KeyPlace {
    int labelX, labelY, fieldX, fieldY;
};

// F1..F20 as the template places them.
constexpr KeyPlace kKeyPlaces[kMaxKeys] = {
    {103, 23, 118, 21},  {103, 42, 118, 40},  {103, 61, 118, 59},  {103, 80, 118, 78},
    {103, 99, 118, 97},  {103, 122, 118, 120}, {103, 141, 118, 139}, {103, 160, 118, 158},
    {103, 179, 118, 177}, {101, 198, 118, 196}, {230, 23, 246, 21},  {230, 42, 246, 40},
    {230, 61, 246, 59},  {230, 80, 246, 78},  {230, 99, 246, 97},  {230, 121, 246, 120},
    {230, 140, 246, 139}, {230, 160, 246, 158}, {231, 179, 246, 177}, {230, 199, 246, 197},
};

// Control ids of the name fields, for finding them by name.
constexpr int kNameIds[kMaxKeys] = {1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035,
                                    1037, 1038, 1039, 1040, 1041, 1043, 1044, 1045, 1046, 1047};

} // namespace

CEditFTast::CEditFTast(SetupEditValues& values, QWidget* parent)
    : QWidget(parent), values_(values)
{
    setWindowTitle(QStringLiteral("Bezeichnung der F-Tasten"));
    const DialogUnits du(font());
    setFixedSize(du.x(340), du.y(220));

    auto* heading = new QLabel(
        QStringLiteral("Bezeichnung der Tätigkeiten für Tasten F1 bis F20 eingeben max. 15 Zeichen"), this);
    CEditKonf::Place(du, heading, 46, 6, 248, 8);

    countEdit_ = new QLineEdit(this);
    countEdit_->setObjectName(QStringLiteral("1048"));
    countEdit_->setReadOnly(true);
    // The field is read-only, so this filter is the only keyboard path that changes the count.
    countEdit_->installEventFilter(this);
    CEditKonf::Place(du, countEdit_, 27, 23, 29, 14);

    // The up-down control: two arrows stacked in its template cell beside the count.
    const QRect cell = du.rect(56, 23, 12, 14);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("1049up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("1049down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        // Holding an arrow repeats the step, and because the arrows take no focus, a click leaves
        // the focus where it was.
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    up_->setGeometry(cell.x(), cell.y(), cell.width(), cell.height() / 2);
    // The lower arrow takes the remainder, so an odd cell height is covered completely: a height
    // of 21 gives 10 above and 11 below.
    down_->setGeometry(cell.x(), cell.y() + cell.height() / 2, cell.width(), cell.height() - cell.height() / 2);
    connect(up_, &QToolButton::clicked, this, [this] { stepKeyCount(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepKeyCount(-1); });

    auto* countLabel = new QLabel(QStringLiteral("max. F-Tasten"), this);
    CEditKonf::Place(du, countLabel, 25, 41, 54, 8);

    const QRegularExpression allowed = Cp1252Text();
    for (int k = 0; k < kMaxKeys; ++k) {
        const KeyPlace& at = kKeyPlaces[k];
        auto* label = new QLabel(QStringLiteral("F%1").arg(k + 1), this);
        // F10 and F20 have two-digit captions and get the wider label.
        CEditKonf::Place(du, label, at.labelX, at.labelY, k == 9 || k == 19 ? 14 : 12, 8);
        auto* name = new QLineEdit(this);
        name->setObjectName(QString::number(kNameIds[k]));
        name->setMaxLength(kMaxNameChars);
        // The validator is parented to its field and is freed with it.
        name->setValidator(new QRegularExpressionValidator(allowed, name));
        CEditKonf::Place(du, name, at.fieldX, at.fieldY, 75, 14);
        label->setBuddy(name);
        labels_[static_cast<std::size_t>(k)] = label;
        names_[static_cast<std::size_t>(k)] = name;
    }
    // Tab order: count, then F1..F20 down the left column and then the right one.
    QWidget::setTabOrder(countEdit_, names_[0]);
    for (int k = 1; k < kMaxKeys; ++k)
        QWidget::setTabOrder(names_[static_cast<std::size_t>(k - 1)], names_[static_cast<std::size_t>(k)]);

    exchange(false);
    UpdateControls();
}

bool CEditFTast::exchange(bool save)
{
    for (int k = 0; k < kMaxKeys; ++k) {
        QLineEdit* field = names_[static_cast<std::size_t>(k)];
        QString& name = values_.names[static_cast<std::size_t>(k)];
        docview::ExchangeText(field, &name, save);
        // Disabled fields are exchanged too, so the names of unused keys are kept; at the first
        // refused name, the later names and the count stay as they were in the values.
        if (save && !docview::CheckMaxChars(field, name, kMaxNameChars))
            return false;
    }
    // The count goes last; since the field is read-only, it holds only what loading or
    // stepKeyCount wrote into it.
    return docview::ExchangeInt(countEdit_, &values_.keyCount, save);
}

void CEditFTast::UpdateControls()
{
    for (int k = 0; k < kMaxKeys; ++k) {
        // With a count of 5, k = 0..4 (F1..F5) are enabled; a count of 0 disables every row, and
        // one above 20 enables all of them.
        const bool used = values_.keyCount >= k + 1;
        names_[static_cast<std::size_t>(k)]->setEnabled(used);
        labels_[static_cast<std::size_t>(k)]->setEnabled(used);
    }
}

void CEditFTast::stepKeyCount(int delta)
{
    // A count of 0 stepped down gives clamp(-1, 1, 20) = 1, and 25 stepped up gives 20.
    values_.keyCount = std::clamp(values_.keyCount + delta, kMinKeys, kMaxKeys);
    countEdit_->setText(QString::number(values_.keyCount));
    UpdateControls();
}

bool CEditFTast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == countEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepKeyCount(key == Qt::Key_Up ? +1 : -1);
            // Returning true consumes the key, so the line edit never moves its cursor for it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hlmini
