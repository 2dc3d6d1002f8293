/*
 * Checks the Windows-1252 conversions: bytes 1 to 255 each become one character and return
 * unchanged, and for single characters either the expected byte or a refusal by both ToCp1252 and
 * FitsCp1252.
 */
#include "terminal/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252Test, EveryByteSurvivesTheWayToTextAndBack)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = terminal::FromCp1252(all);
    // 255 input bytes must give exactly 255 characters, one per byte.
    ASSERT_EQ(text.size(), 255);
    std::string back;
    ASSERT_TRUE(terminal::ToCp1252(text, &back));
    EXPECT_EQ(back, all);
}

TEST(Cp1252Test, KnownCharactersAndRefusals)
{
    struct Case {
        char16_t character;
        int byte; // -1: no Windows-1252 byte
    };
    const Case cases[] = {
        {u'A', 0x41}, {u'ä', 0xE4}, {u'ß', 0xDF}, {u'€', 0x80}, {u'Œ', 0x8C},
        {u'™', 0x99}, {u'Ÿ', 0x9F}, {u'Ā', -1},   {u'✓', -1},   {u'Ω', -1},
    };
    for (const Case& c : cases) {
        const QString text(QChar(c.character));
        // The sentinel shows that a refused conversion leaves the output string as it was.
        std::string bytes = "unchanged";
        EXPECT_EQ(terminal::ToCp1252(text, &bytes), c.byte >= 0) << int(c.character);
        EXPECT_EQ(terminal::FitsCp1252(text), c.byte >= 0);
        if (c.byte >= 0) {
            ASSERT_EQ(bytes.size(), 1u);
            EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.byte);
        } else {
            EXPECT_EQ(bytes, "unchanged");
        }
    }
}

} // namespace
