// hl_manpage PROGRAM FRAME OUT: writes PROGRAM's manual page to OUT, FRAME with the sections
// made from PROGRAM's option tables. Run by the build; exit status 1 after saying why.
#include "packaging/ManPage.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    auto fail = [](const QString& why) {
        std::fprintf(stderr, "hl_manpage: %s\n", qUtf8Printable(why));
        return 1;
    };
    if (argc != 4)
        return fail(QStringLiteral("usage: hl_manpage PROGRAM FRAME OUT"));
    const QString program = QString::fromLocal8Bit(argv[1]);
    const std::map<QString, QString> sections = manpage::ManPage::Sections(program);
    if (sections.empty())
        return fail(QStringLiteral("no option table for ") + program);
    QFile frame(QFile::decodeName(argv[2]));
    if (!frame.open(QIODevice::ReadOnly))
        return fail(frame.fileName() + QStringLiteral(": ") + frame.errorString());
    const QByteArray text = frame.readAll();
    if (frame.error() != QFileDevice::NoError)
        return fail(frame.fileName() + QStringLiteral(": ") + frame.errorString());
    QString page, error;
    if (!manpage::ManPage::Assemble(QString::fromUtf8(text), sections, &page, &error))
        return fail(frame.fileName() + QStringLiteral(": ") + error);
    QSaveFile out(QFile::decodeName(argv[3]));
    const QByteArray bytes = page.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    return 0;
}
