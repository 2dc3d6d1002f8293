#pragma once
// Dialog data exchange: moving values between a dialog's members and its fields, and
// refusing bad input with the framework's German messages.
//
// Contract of every Exchange*/Check* function that takes a widget:
//  - save == false (load): the member's value is written into the field; never fails.
//  - save == true (store): the field's text is parsed into the member. On refusal the
//    message is shown through docview::ShowMessage (exclamation icon, OK only), the
//    focus is put into the field with its whole text selected, the member is left
//    unchanged, and false is returned. The caller stops its exchange at the first
//    false and keeps the dialog open.
// A dialog runs its exchanges field by field in its own order, each store followed at
// once by that field's checks, so that the first bad field in that order is the one
// reported.
#include <QString>

#include <optional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace docview {

// The three messages, with their placeholders filled in.
QString NotAnIntegerMessage();                 // "Geben Sie bitte eine ganze Zahl ein."
QString IntegerRangeMessage(int min, int max); // "... zwischen %1 und %2 ein."
QString TooManyCharsMessage(int maxChars);     // "Geben Sie bitte nicht mehr als %1 Zeichen ein."

// A whole number: an optional '+' or '-' and one or more decimal digits, with blanks
// and tabs allowed before and after. Empty text, any other character, and any value
// outside the 32-bit signed range are no integer (nullopt).
std::optional<int> ParseInt(const QString& text);

// Shows `message` as a refusal and puts the focus into `field` with its text selected
// (field may be null: then only the message). Always returns false, for `return Fail(...)`.
bool Fail(QWidget* field, const QString& message);

// Integer field <-> int. Stores refuse text that ParseInt rejects with NotAnIntegerMessage.
bool ExchangeInt(QLineEdit* edit, int* value, bool save);

// Range check of a stored value: refuses value outside min..max with IntegerRangeMessage
// and the focus in `edit`. Call only when saving, right after the field's ExchangeInt.
bool CheckRange(QLineEdit* edit, int value, int min, int max);

// Text field <-> QString. Never refuses.
void ExchangeText(QLineEdit* edit, QString* value, bool save);

// Length check of a stored text: refuses more than maxChars characters with
// TooManyCharsMessage and the focus in `edit`. Call only when saving.
bool CheckMaxChars(QLineEdit* edit, const QString& value, int maxChars);

// Check box <-> int: loading checks it for any non-zero value; storing gives 1 or 0.
void ExchangeCheck(QAbstractButton* box, int* value, bool save);

} // namespace docview
