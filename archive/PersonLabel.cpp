/*
 * Builds a person's display label from a name and an ident; it falls back to the bare number when
 * the name is empty or, in Of, when the map has no entry for the ident.
 */
#include "archive/PersonLabel.h"

namespace archive {

QString PersonLabel::Of(const std::map<std::int32_t, QString>& names, std::int32_t ident)
{
    const auto name = names.find(ident);
    return name != names.end() ? name->second : QString::number(ident);
}

QString PersonLabel::Name(const QString& name, std::int32_t ident)
{
    return name.isEmpty() ? QString::number(ident) : name;
}

QString PersonLabel::WithIdent(const QString& name, std::int32_t ident)
{
    // Both at once: a "%1" in the name stays as it is.
    return name.isEmpty() ? QString::number(ident) : QStringLiteral("%1 (%2)").arg(name, QString::number(ident));
}

QString PersonLabel::WithIdentNumber(const QString& name, std::int32_t ident)
{
    // The number part, used alone without a name and in parentheses after one.
    const QString number = QStringLiteral("Ident-Nummer %1").arg(ident);
    return name.isEmpty() ? number : QStringLiteral("%1 (%2)").arg(name, number);
}

QString PersonLabel::SheetName(const QString& name, std::int32_t ident)
{
    return name.isEmpty() ? QString::number(ident) : QStringLiteral("%1 %2").arg(QString::number(ident), name);
}

} // namespace archive
