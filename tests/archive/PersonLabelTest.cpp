// How a person is named: with a name and without one, in each of the forms lists, tables
// and sheets use.
#include "archive/PersonLabel.h"

#include <gtest/gtest.h>

namespace {

using archive::PersonLabel;

TEST(PersonLabelTest, EachFormWithAndWithoutAName)
{
    const std::map<std::int32_t, QString> names{{1234, QStringLiteral("Müller, Anna")}, {7, QStringLiteral("Lager")}};
    const struct {
        std::int32_t ident;
        const char* of;         // Of: the name, else the number
        const char* withIdent;  // WithIdent
        const char* withNumber; // WithIdentNumber
        const char* sheet;      // SheetName
    } cases[] = {
        {1234, "Müller, Anna", "Müller, Anna (1234)", "Müller, Anna (Ident-Nummer 1234)", "1234 Müller, Anna"},
        {7, "Lager", "Lager (7)", "Lager (Ident-Nummer 7)", "7 Lager"},
        {12, "12", "12", "Ident-Nummer 12", "12"},
        {-5, "-5", "-5", "Ident-Nummer -5", "-5"},
        {0, "0", "0", "Ident-Nummer 0", "0"},
    };
    for (const auto& c : cases) {
        const auto found = names.find(c.ident);
        const QString name = found != names.end() ? found->second : QString();
        EXPECT_EQ(PersonLabel::Of(names, c.ident), QString::fromUtf8(c.of)) << c.ident;
        EXPECT_EQ(PersonLabel::Name(name, c.ident), QString::fromUtf8(c.of)) << c.ident;
        EXPECT_EQ(PersonLabel::WithIdent(name, c.ident), QString::fromUtf8(c.withIdent)) << c.ident;
        EXPECT_EQ(PersonLabel::WithIdentNumber(name, c.ident), QString::fromUtf8(c.withNumber)) << c.ident;
        EXPECT_EQ(PersonLabel::SheetName(name, c.ident), QString::fromUtf8(c.sheet)) << c.ident;
    }
}

TEST(PersonLabelTest, ANameThatLooksLikeAPlaceholderIsShownAsItIs)
{
    // "%1" in a name must not be taken for an argument of the text around it.
    EXPECT_EQ(PersonLabel::WithIdent(QStringLiteral("A%1B"), 3), QStringLiteral("A%1B (3)"));
    EXPECT_EQ(PersonLabel::WithIdentNumber(QStringLiteral("A%2"), 3), QStringLiteral("A%2 (Ident-Nummer 3)"));
    EXPECT_EQ(PersonLabel::SheetName(QStringLiteral("%1%2"), 3), QStringLiteral("3 %1%2"));
}

} // namespace
