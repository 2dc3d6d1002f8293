#pragma once
// One column of a stored row as the database holds it: its storage class and its value, the
// text as the database's UTF-8 bytes. The bytes belong to whoever read the row and stay valid
// until the next row is read.
#include <QtGlobal>

#include <string_view>

namespace archive {

struct StoredValue {
    // Other: a value none of the archive's columns can take (a boolean, a date ...).
    enum class Type { Null, Integer, Real, Text, Bytes, Other };
    Type type = Type::Null;
    qint64 integer = 0;    // Integer
    std::string_view text; // Text

    static StoredValue Of(Type type) { return {type, 0, {}}; }
    static StoredValue Integer(qint64 n) { return {Type::Integer, n, {}}; }
    static StoredValue Text(std::string_view bytes) { return {Type::Text, 0, bytes}; }
};

} // namespace archive
