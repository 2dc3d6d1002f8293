#pragma once
// The recently used files, newest first, kept in the program's settings
// (group "Recent File List", keys "File1".."FileN") and written at every change. An entry
// may also be an address ("postgresql://host/name"), kept as it is.
#include <QString>
#include <QStringList>

namespace docview {

class RecentFileList {
public:
    explicit RecentFileList(int size = 4);

    int size() const { return size_; }
    QStringList files() const { return files_; }

    // Puts `path` first (moving it if listed), drops what falls off the end.
    void add(const QString& path);
    void remove(const QString& path);

    // Reads the list from the settings of the running application.
    void load();

    // The text of entry `index` in the menu: "&1 name" with the path shortened to fit.
    QString menuText(int index) const;

private:
    void save() const;

    int size_;
    QStringList files_;
};

} // namespace docview
