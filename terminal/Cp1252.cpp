#include "terminal/Cp1252.h"

namespace terminal {

namespace {
// 0x80..0x9F; undefined positions hold the C1 control of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool toByte(char16_t c, unsigned char* out)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *out = static_cast<unsigned char>(c);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c) {
            *out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}
} // namespace

QString FromCp1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes)
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    return text;
}

bool ToCp1252(const QString& text, std::string* bytes)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        unsigned char b = 0;
        if (!toByte(c.unicode(), &b))
            return false;
        out.push_back(static_cast<char>(b));
    }
    *bytes = std::move(out);
    return true;
}

bool FitsCp1252(const QString& text)
{
    unsigned char b = 0;
    for (QChar c : text)
        if (!toByte(c.unicode(), &b))
            return false;
    return true;
}

} // namespace terminal
