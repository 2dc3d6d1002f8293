/*
 * Builds the ident-number page, a prompt, one field and a hint, and moves the number between the
 * field and the values.
 */
#include "setup/ui/CEditID.h"

#include "docview/DataExchange.h"
#include "docview/DialogUnits.h"
#include "setup/core/SetupEditValues.h"

#include <QLabel>
#include <QLineEdit>

namespace hlmini {

CEditID::CEditID(SetupEditValues& values, QWidget* parent)
    : QWidget(parent), values_(values)
{
    setWindowTitle(QStringLiteral("Ident Nummer"));
    const docview::DialogUnits du(font());
    setFixedSize(du.x(340), du.y(220));

    auto* prompt = new QLabel(QStringLiteral("Ident Nummer eingeben"), this);
    identEdit_ = new QLineEdit(this);
    identEdit_->setObjectName(QStringLiteral("1012"));
    auto* hint = new QLabel(QStringLiteral("max. 8 Ziffern"), this);
    du.place(prompt, 91, 107, 85, 8);
    du.place(identEdit_, 179, 104, 60, 14);
    du.place(hint, 183, 120, 65, 8);
    prompt->setBuddy(identEdit_);

    exchange(false);
}

bool CEditID::exchange(bool save)
{
    // A text that is no integer fails here, before any range check.
    if (!docview::ExchangeInt(identEdit_, &values_.ident, save))
        return false;
    // On load, only the transfer counts; on save, the limit 99999999 is the largest eight-digit
    // number, in line with the hint.
    return !save || docview::CheckRange(identEdit_, values_.ident, 0, 99999999);
}

} // namespace hlmini
