#pragma once
// The file list of the open and save dialogs, in German whatever the user's locale: sizes
// and dates of the list are written as a German user reads them ("1,5 kB", "12.12.26
// 19:05"), also under LANG=C, where the file dialog would otherwise mix English month
// names into its German texts.
#include <QIdentityProxyModel>
#include <QLocale>

namespace docview {

class FileListModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    // The size column of a file and the date column of every entry in German; all else as
    // the file dialog's own model has it. The source is the dialog's QFileSystemModel.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;

private:
    QLocale german_{QLocale::German, QLocale::Germany};
};

} // namespace docview
