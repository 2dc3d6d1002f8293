#include "docview/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace docview {

namespace {
const QString kGroup = QStringLiteral("Recent File List");

QString key(int index) { return QStringLiteral("File%1").arg(index + 1); }

// Files are compared by their absolute, cleaned path, so "a/../x.hlm" and "x.hlm" are one. An
// address ("postgresql://host/name") is no path and is kept as it is.
bool isAddress(const QString& entry) { return entry.contains(QLatin1String("://")); }
QString normalised(const QString& path)
{
    return isAddress(path) ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

RecentFileList::RecentFileList(int size) : size_(size) {}

void RecentFileList::add(const QString& path)
{
    const QString file = normalised(path);
    files_.removeAll(file);
    files_.prepend(file);
    while (files_.size() > size_)
        files_.removeLast();
    save();
}

void RecentFileList::remove(const QString& path)
{
    if (files_.removeAll(normalised(path)) > 0)
        save();
}

void RecentFileList::load()
{
    files_.clear();
    QSettings settings;
    settings.beginGroup(kGroup);
    for (int i = 0; i < size_; ++i) {
        const QString file = settings.value(key(i)).toString();
        if (!file.isEmpty() && !files_.contains(file))
            files_.append(file);
    }
}

QString RecentFileList::menuText(int index) const
{
    const QString path = QDir::toNativeSeparators(files_.value(index));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    QString shown = path;
    if (!home.isEmpty() && shown.startsWith(home + QDir::separator()))
        shown = QStringLiteral("~") + shown.mid(home.size());
    constexpr int kMaxChars = 40;
    if (shown.size() > kMaxChars && !isAddress(path))
        shown = QStringLiteral("...") + QDir::separator() + QFileInfo(path).fileName();
    // A "&" in a file name must not become an access key.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void RecentFileList::save() const
{
    QSettings settings;
    settings.beginGroup(kGroup);
    for (int i = 0; i < size_; ++i) {
        if (i < files_.size())
            settings.setValue(key(i), files_.at(i));
        else
            settings.remove(key(i));
    }
}

} // namespace docview
