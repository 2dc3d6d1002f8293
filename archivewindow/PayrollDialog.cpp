/*
 * Collects month, format and target file for a payroll handover and runs payroll::PayrollHandover
 * when OK is pressed. kFormats is tied to the format combo box by index, giving each item its
 * format, file filter and suffix, so both must keep the same order. browse only fills the file
 * field. accept checks and writes. On success it closes the dialog with hash_ set; otherwise it
 * stays open with the findings listed or the error shown.
 */
#include "archivewindow/PayrollDialog.h"

#include "archivewindow/DateField.h"

#include "docview/DialogUnits.h"
#include "docview/FileDialog.h"
#include "docview/MessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace archivewindow {

namespace {

// One item of the format combo box: its payroll format, shown label, and the filter and suffix
// browse uses.
struct FormatChoice {
    payroll::PayrollFormat format;
    const char* label;
    const char* filter;
    const char* suffix;
};

// The combo box's item index selects the row here, so this order is the order of the items.
const FormatChoice kFormats[] = {
    {payroll::PayrollFormat::Lodas, "DATEV LODAS", "Textdateien (*.txt)", "txt"},
    {payroll::PayrollFormat::Lug, "DATEV Lohn und Gehalt", "Textdateien (*.txt)", "txt"},
    {payroll::PayrollFormat::Csv, "CSV (andere Programme)", "CSV-Dateien (*.csv)", "csv"},
};

} // namespace

PayrollDialog::PayrollDialog(archive::Archive& archive, payroll::PayrollHandover::Source source,
                             std::map<std::int32_t, QString> names, QDate today, const QString& folder, QWidget* parent)
    : docview::Dialog(parent), archive_(archive), source_(std::move(source)), names_(std::move(names)), folder_(folder)
{
    setWindowTitle(QStringLiteral("An Lohnabrechnung übergeben"));
    auto* monthLabel = new QLabel(QStringLiteral("&Monat:"), this);
    month_ = new DateField(QStringLiteral("month"), QStringLiteral("MM.yyyy"), this, false);
    // The previous month; a today in January gives December of the year before.
    month_->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    monthLabel->setBuddy(month_);
    auto* formatLabel = new QLabel(QStringLiteral("&Format:"), this);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("format"));
    for (const FormatChoice& f : kFormats)
        format_->addItem(QString::fromUtf8(f.label));
    formatLabel->setBuddy(format_);
    auto* fileLabel = new QLabel(QStringLiteral("&Datei:"), this);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("file"));
    fileLabel->setBuddy(file_);
    auto* browse = new QPushButton(QStringLiteral("D&urchsuchen…"), this);
    browse->setObjectName(QStringLiteral("browse"));
    // Not auto-default, so Enter while this button has focus does not open the file chooser.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &PayrollDialog::browse);
    findingsLabel_ = new QLabel(QStringLiteral("Vor der Übergabe geprüft: abgeschlossen, Personalnummern, Lohnarten, "
                                               "markierte Tage."),
                                this);
    findingsLabel_->setWordWrap(true);
    findings_ = new QListWidget(this);
    findings_->setObjectName(QStringLiteral("findings"));
    // A finding names a person, a day and a reason: wrapped, so that each is read whole.
    findings_->setWordWrap(true);
    // No horizontal scroll bar: with word wrap, lines break at the list's width instead.
    findings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto [ok, cancel] = docview::AddOkCancel(this);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(330), du.y(176));
    du.place(monthLabel, 7, 9);
    du.place(month_, 50, 7, 60, 14);
    du.place(formatLabel, 7, 28);
    du.place(format_, 50, 26, 130, 14);
    du.place(fileLabel, 7, 47);
    du.place(file_, 50, 45, 150, 14);
    du.place(browse, 205, 45, 60, 14);
    du.place(findingsLabel_, 7, 66, 258, 18);
    du.place(findings_, 7, 86, 316, 83);
    du.place(ok, 273, 7, 50, 14);
    du.place(cancel, 273, 26, 50, 14);
}

QDate PayrollDialog::month() const { return month_->date(); }

payroll::PayrollFormat PayrollDialog::format() const
{
    // currentIndex is -1 when nothing is chosen; max maps that to row 0, LODAS, so kFormats is
    // never indexed at -1.
    return kFormats[std::max(format_->currentIndex(), 0)].format;
}

QString PayrollDialog::path() const { return file_->text().trimmed(); }

void PayrollDialog::browse()
{
    const FormatChoice& f = kFormats[std::max(format_->currentIndex(), 0)];
    docview::FileDialogRequest request;
    request.mode = docview::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Datei für die Lohnabrechnung");
    request.filters = QStringList{QString::fromUtf8(f.filter)};
    request.defaultSuffix = QString::fromLatin1(f.suffix);
    // For LODAS and month 2 this suggests "Lohn <year>-02 <word>.txt", with the word from
    // PayrollFormatWord.
    request.suggestion = QStringLiteral("Lohn %1 %2.%3")
                             .arg(month().toString(QStringLiteral("yyyy-MM")), payroll::PayrollFormatWord(f.format),
                                  QString::fromLatin1(f.suffix));
    request.directory = folder_;
    const QString chosen = docview::AskFileName(this, request);
    if (!chosen.isEmpty())
        file_->setText(QDir::toNativeSeparators(chosen));
}

void PayrollDialog::accept()
{
    // path() is trimmed, so a field holding only spaces counts as empty.
    if (path().isEmpty()) {
        docview::ShowMessage(this, QStringLiteral("Bitte eine Datei angeben."), docview::MessageIcon::Exclamation);
        file_->setFocus();
        return;
    }
    payroll::PayrollHandover handover(archive_, source_, names_);
    QStringList findings;
    QString error;
    // The findings of any earlier attempt are cleared, so the list shows only this run's.
    findings_->clear();
    if (handover.write(month(), format(), QDir::fromNativeSeparators(path()), &findings, &hash_, &error)) {
        docview::Dialog::accept();
        return;
    }
    // A failure with no findings is reported through error as a message. With findings, the label
    // changes to say nothing was handed over, and the findings are listed.
    if (findings.isEmpty()) {
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
        return;
    }
    findingsLabel_->setText(QStringLiteral("Nicht übergeben; es fehlt:"));
    findings_->addItems(findings);
    findings_->setFocus();
}

} // namespace archivewindow
