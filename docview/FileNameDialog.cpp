#include "docview/FileNameDialog.h"

#include "docview/FileListModel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeView>

namespace docview {

namespace {

// The patterns of a file type as offered ("Textdateien (*.txt *.csv)" gives both) or typed
// ("*.txt;*.csv"), lower-cased so that a typed "*.TXT" names the type "*.txt".
QStringList patternsOf(const QString& filter)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = inParentheses.match(filter);
    const QString list = match.hasMatch() ? match.captured(1) : filter;
    QStringList patterns = list.toLower().split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
    patterns.sort();
    return patterns;
}

} // namespace

FileNameDialog::FileNameDialog(QWidget* parent, const FileDialogRequest& request)
    : QFileDialog(parent, request.title), offered_(request.filters)
{
    // Qt's own dialog, so that it speaks German with the program; its list writes sizes and
    // dates in German too, and it opens large enough for the German column titles and
    // entries ("Änderungsdatum", "Verzeichnis") to stand whole.
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new FileListModel(this));
    resize(760, 460);
    if (auto* list = findChild<QTreeView*>()) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (auto* split = findChild<QSplitter*>())
        split->setSizes({170, 590});
    if (!request.directory.isEmpty())
        setDirectory(request.directory);
    setNameFilters(request.filters);
    if (request.mode == FileDialogRequest::Mode::Save) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setDefaultSuffix(request.defaultSuffix);
        setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        selectFile(request.suggestion);
    } else {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }
}

bool FileNameDialog::IsPattern(const QString& name)
{
    // Brackets are no wildcard here: "Bericht [alt].hld" is a name.
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QLineEdit* FileNameDialog::nameField() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

void FileNameDialog::accept()
{
    QLineEdit* field = nameField();
    const QString typed = field ? field->text().trimmed() : QString();
    if (IsPattern(typed)) {
        filterBy(typed);
        return;
    }
    // A wildcard may also reach the choice another way (a name picked from the list); it
    // still never becomes a file name.
    for (const QString& file : selectedFiles()) {
        if (IsPattern(QFileInfo(file).fileName()))
            return;
    }
    QFileDialog::accept();
}

void FileNameDialog::filterBy(const QString& pattern)
{
    QLineEdit* field = nameField();
    const QStringList wanted = patternsOf(pattern);
    QString type;
    for (const QString& filter : offered_) {
        if (patternsOf(filter) == wanted)
            type = filter;
    }
    if (type.isEmpty()) {
        // A pattern of the user's own becomes a type of its own beside the offered ones.
        type = pattern;
        setNameFilters(offered_ + QStringList{type});
    } else if (nameFilters() != offered_) {
        setNameFilters(offered_);
    }
    selectNameFilter(type);
    // Choosing a type may rewrite the name's suffix; the field keeps what was typed.
    if (field) {
        field->setText(pattern);
        field->selectAll();
    }
}

} // namespace docview
