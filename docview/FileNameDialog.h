#pragma once
// Qt's own file dialog as both programs show it: in German, its list in German, large enough
// for the German column titles, set up from a FileDialogRequest.
//
// A name with a wildcard, * or ? ("*.TXT", "daten?.hld"), is a filter, never a file name: accepting
// it (Enter, the Save or Open button) only shows the files it matches, choosing the offered
// file type whose patterns it names, and leaves the dialog open with the pattern selected,
// so that the next name typed replaces it.
#include "docview/FileDialog.h"

#include <QFileDialog>

class QLineEdit;

namespace docview {

class FileNameDialog : public QFileDialog {
    Q_OBJECT
public:
    FileNameDialog(QWidget* parent, const FileDialogRequest& request);

    // Whether `name` as typed holds a wildcard and so is a filter.
    static bool IsPattern(const QString& name);

    // The field the user types the name into.
    QLineEdit* nameField() const;

public slots:
    void accept() override;

private:
    void filterBy(const QString& pattern);

    QStringList offered_; // the file types of the request
};

} // namespace docview
