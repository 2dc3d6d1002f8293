#pragma once
// The archive window: the persons of an archive on the left (name, ident, first and last
// recorded day, last collection; a name is edited with a double click or F2), and on the right the
// period chooser (Tag/Woche/Monat, Von/Bis, quick choices) over the Auswertung's table and
// stacked chart for the chosen person, or for all (then the persons are the rows of each
// period). It prints the heading, the table and the chart as the Auswertung does, saves the
// table as CSV ("Speichern unter…") and collects a terminal into the archive ("Archiv >
// Jetzt einsammeln") with the read's progress dialog.
#include "docview/View.h"
#include "archivewindow/ArchiveDocument.h"
#include "archivewindow/TerminalDeletion.h"
#include "payroll/PayrollHandover.h"
#include "reportview/SummaryPrintLayout.h"

#include "records/DataImage.h"

#include <functional>
#include <optional>

class QChartView;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace reportview {
class SummaryChart;
}

namespace archivewindow {

// Reads the terminal for "Jetzt einsammeln" as the readout program reads it (its progress
// dialog, its date question), over `parent`; none when the read was cancelled or failed, which
// the reader has already said.
using ReadTerminal = std::function<std::optional<records::DataImage>(QWidget* parent)>;

class ArchiveView : public docview::View {
    Q_OBJECT
public:
    enum CommandId : int {
        ID_JETZT_EINSAMMELN = 32779,
        ID_STUNDENZETTEL = 32780,
        ID_SOLLZEIT = 32781,
        ID_AKTUALISIEREN = 32782,
        ID_MONAT_ABSCHLIESSEN = 32783,
        ID_ARBEITSZEITNACHWEIS = 32784,
        ID_LOHNABRECHNUNG = 32785,
    };

    // `read` reads the terminal for "Jetzt einsammeln", `remove` deletes its data afterwards
    // (none: the window does not offer the deletion).
    ArchiveView(ArchiveDocument* document, ReadTerminal read, DeleteTerminal remove = {}, QWidget* parent = nullptr);
    ~ArchiveView() override;

    ArchiveDocument* doc() const;

    // The day the quick choices count from and the target time counts up to (the
    // document's); the real date unless a test sets another.
    void setToday(std::function<QDate()> today)
    {
        doc()->setToday(today);
        today_ = std::move(today);
    }
    // Sets Von and Bis to the days of a quick choice.
    void chooseQuick(QuickPeriod choice);
    static QString QuickText(QuickPeriod choice);

    // Reads the document's persons and its evaluation again and shows them.
    void refresh();
    const ArchiveEvaluation& evaluation() const { return evaluation_; }

    // "Aktualisieren" (F5): reads the archive again, for what others changed in it (hlctl, a
    // collection by the weekly job, another window), and shows it; an error is said.
    void reread();
    // Sorts the table by `column`; the same column again sorts the other way round.
    void sortBy(int column);

    // "Speichern unter…": asks for a CSV or .xlsx file and writes the table there.
    void saveCsv();
    // "Stundenzettel…": asks for the month and the person, then for a PDF or .xlsx file.
    void writeTimesheet();
    // "Sollzeit…": the plan and balance of the chosen person, the archive's settings.
    void editTargets();
    // Marks the selected days of the table (one person, per day) as `kind` ("Urlaub",
    // "Krank"; empty: no absence) and shows the table again.
    void markAbsence(const QString& kind);
    // "Monat abschließen…": asks for the month and the person (or all), then closes the month
    // (worktime::MonthClose) and says what was closed, or what stands in the way.
    void closeMonth();
    // "Arbeitszeitnachweis § 16…": the record of time beyond 8 hours and of Sunday and holiday
    // work for the chosen person (or all), shown to be saved or printed (OvertimeRecordDialog).
    void overtimeRecord();
    // "An Lohnabrechnung übergeben…": the month, the format and the file (PayrollDialog);
    // the written file with its SHA-256 said in the status bar.
    void handToPayroll();
    // Where the payroll file takes the month's figures and settings from; by default the
    // book's (payroll::BookPayrollSource).
    void setPayrollSource(payroll::PayrollHandover::Source source) { payrollSource_ = std::move(source); }
    // "Jetzt einsammeln": asks for the choices of the weekly collection (CollectDialog), reads
    // the terminal with the read's progress dialog, collects the readout into the archive
    // with the chosen export, deletes in the terminal when asked and the collection stored
    // everything, and says in the status bar what was done; a failed step in a box too.
    void collect();

    // The table as printed: the cells, each flagged row's period marked "!", and the note under
    // it (the rounding note, then a line per flagged row's reason), lines separated by line feeds.
    static std::pair<std::vector<QStringList>, QString> PrintedTable(const ArchiveEvaluation& evaluation);

    void draw(QPainter& painter) override;
    QString pageFooter() const override;
    QSize sizeHint() const override;

protected:
    std::vector<PageBand> paginate(QPainter& painter, int pageHeight) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fillPersons();
    void fillTable();
    void takeChoice();
    void nameEdited(QTreeWidgetItem* item, int column);
    void report(const QString& text, const QString& details);
    void absenceMenu(const QPoint& at);
    void openDay(int row); // ArchiveViewCommands.cpp

    ReadTerminal read_;
    DeleteTerminal remove_;
    std::function<QDate()> today_;
    payroll::PayrollHandover::Source payrollSource_;
    ArchiveEvaluation evaluation_;
    // Why the archive could not be evaluated, shown in the table's place; empty when it was.
    QString evaluationError_;
    // Whether the frame's note holds this window's evaluation error, to be taken back when
    // the evaluation succeeds again.
    static inline bool noteHoldsError_ = false;
    reportview::SummaryPrintLayout printed_;
    bool filling_ = false;
    int sortColumn_ = -1; // none: the periods in time order
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // The person last chosen for a timesheet (none: "Alle Personen"); unset until one was written.
    std::optional<std::optional<std::int32_t>> timesheetChoice_;

    QTreeWidget* persons_ = nullptr;
    QComboBox* periodChoice_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* chartView_ = nullptr;
    reportview::SummaryChart* chart_ = nullptr;
};

} // namespace archivewindow
