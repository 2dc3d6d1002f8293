#include "docview/DataExchange.h"

#include "docview/MessageBox.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <limits>

namespace docview {

QString NotAnIntegerMessage()
{
    return QStringLiteral("Geben Sie bitte eine ganze Zahl ein.");
}

QString IntegerRangeMessage(int min, int max)
{
    return QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.").arg(min).arg(max);
}

QString TooManyCharsMessage(int maxChars)
{
    return QStringLiteral("Geben Sie bitte nicht mehr als %1 Zeichen ein.").arg(maxChars);
}

std::optional<int> ParseInt(const QString& text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == end)
        return std::nullopt;

    // Accumulate as a magnitude in 64 bits; stop as soon as it cannot be an int any more.
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    if (!negative && magnitude == limit)
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool Fail(QWidget* field, const QString& message)
{
    ShowMessage(field ? field->window() : nullptr, message, MessageIcon::Exclamation);
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
    return false;
}

bool ExchangeInt(QLineEdit* edit, int* value, bool save)
{
    if (!save) {
        edit->setText(QString::number(*value));
        return true;
    }
    const std::optional<int> parsed = ParseInt(edit->text());
    if (!parsed)
        return Fail(edit, NotAnIntegerMessage());
    *value = *parsed;
    return true;
}

bool CheckRange(QLineEdit* edit, int value, int min, int max)
{
    if (value < min || value > max)
        return Fail(edit, IntegerRangeMessage(min, max));
    return true;
}

void ExchangeText(QLineEdit* edit, QString* value, bool save)
{
    if (save)
        *value = edit->text();
    else
        edit->setText(*value);
}

bool CheckMaxChars(QLineEdit* edit, const QString& value, int maxChars)
{
    if (value.size() > maxChars)
        return Fail(edit, TooManyCharsMessage(maxChars));
    return true;
}

void ExchangeCheck(QAbstractButton* box, int* value, bool save)
{
    if (save)
        *value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(*value != 0);
}

} // namespace docview
