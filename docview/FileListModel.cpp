/*
 * Rewrites only the display text of the size and date columns with a fixed German locale, and only
 * when the source is a QFileSystemModel; every other role, column or source passes through
 * unchanged.
 */
#include "docview/FileListModel.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace docview {

FileListModel::FileListModel(QObject* parent) : QIdentityProxyModel(parent) {}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // isDir, size and lastModified need the source model's index, not the proxy's.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kSizeColumn:
        // Folders have no size in the list.
        if (files->isDir(source))
            return QString();
        return german_.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
    case kDateColumn:
        return german_.toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

} // namespace docview
