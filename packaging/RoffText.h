#pragma once
// Plain text as man-page source (roff): what a program's own tables say, set so that the
// formatter prints it as written.
#include <QString>

namespace manpage::RoffText {

// `text` as roff running text: a backslash printed as one, every hyphen a minus (so option
// names can be searched and pasted), a line that would begin with "." or "'" (a request)
// guarded; line breaks and the blanks after them folded into one blank.
QString Escape(const QString& text);

// A tagged paragraph: `tag` in bold, then `value` (the option's value, "" for none) in
// italics, then `body` as running text. An argument without an option ("DATEI") is a
// value alone.
QString Entry(const QString& tag, const QString& value, const QString& body);

} // namespace manpage::RoffText
