/*
 * Shows an archive's evaluation: persons on the left, and on the right a period and date choice, a
 * sortable table and a chart. User choices travel one way. Widget signals call takeChoice, which
 * stores a Selection in the document, and the document's viewsNeedUpdate signal then calls
 * refresh. refresh writes the selection back into the widgets with filling_ set, lists the persons
 * again, evaluates into evaluation_, and fills the table and chart from it. filling_ keeps those
 * writes from looping back through takeChoice or nameEdited. Printing runs through paginate and
 * then draw, which share the layout in printed_ and the cells and note built by PrintedTable.
 */
#include "archivewindow/ArchiveView.h"

#include "reportview/PeriodChoice.h"

#include "archivewindow/DateField.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "archive/SupportedDays.h"
#include "docview/CommandIds.h"
#include "docview/MainFrame.h"
#include "docview/MessageBox.h"
#include "reportview/SummaryChart.h"

#include <QChartView>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace archivewindow {

namespace {

// The chart on paper is laid out as on a screen this wide, then scaled to the page.
constexpr qreal kChartLayoutWidth = 900;

// Person rows carry their ident in column 0 under this role. The "Alle Personen" row has none, and
// that is how every handler tells it apart.
constexpr int kIdentRole = Qt::UserRole;

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// A cell of the table that sorts by its figure (the exact seconds, the count) or, for the
// period, by its place in time; text by text. Sum rows stay below the periods either way.
constexpr int kSortRole = Qt::UserRole + 1;
// True on every cell of a row whose kind is not Period.
constexpr int kSumRole = Qt::UserRole + 2;

class SortedItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override
    {
        const bool sum = data(kSumRole).toBool(), otherSum = other.data(kSumRole).toBool();
        if (sum != otherSum) {
            // Descending sorts ask the other way round; the sums stay below in both.
            const bool descending =
                tableWidget() && tableWidget()->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
            // For a descending sort the table puts an item first when the other compares less than
            // it. So here a sum must compare as less, while in ascending order the period must.
            // Either way every sum row lands after every period row.
            return descending ? sum : otherSum;
        }
        const QVariant key = data(kSortRole), otherKey = other.data(kSortRole);
        // A number comparison is used only when both cells have a key. A text cell against a keyed
        // one falls through to text order.
        if (key.isValid() && otherKey.isValid())
            return key.toDouble() < otherKey.toDouble();
        // Built once, on the first text comparison, and shared by every item.
        static const QCollator german(QLocale(QLocale::German, QLocale::Germany)); // names as a German reads them
        return german.compare(text(), other.text()) < 0;
    }
};

// The lines of a note under the printed table: none when it is empty.
int lineCount(const QString& note) { return note.isEmpty() ? 0 : static_cast<int>(note.count(QLatin1Char('\n')) + 1); }

// An invalid day yields an empty cell rather than text.
QString dayText(QDate day) { return day.isValid() ? day.toString(kDateFormat) : QString(); }

struct QuickChoice {
    QuickPeriod choice;
    const char* name;
};
// The order here is the order of the buttons, and each name becomes its button's object name.
constexpr QuickChoice kQuickChoices[] = {
    {QuickPeriod::ThisWeek, "thisWeek"},   {QuickPeriod::LastWeek, "lastWeek"}, {QuickPeriod::ThisMonth, "thisMonth"},
    {QuickPeriod::LastMonth, "lastMonth"}, {QuickPeriod::ThisYear, "thisYear"},
};

} // namespace

QString ArchiveView::QuickText(QuickPeriod choice)
{
    switch (choice) {
    case QuickPeriod::ThisWeek:
        return QStringLiteral("Diese Woche");
    case QuickPeriod::LastWeek:
        return QStringLiteral("Letzte Woche");
    case QuickPeriod::ThisMonth:
        return QStringLiteral("Dieser Monat");
    case QuickPeriod::LastMonth:
        return QStringLiteral("Letzter Monat");
    case QuickPeriod::ThisYear:
        // ThisYear leaves the switch for the final return, which also answers any value not
        // listed.
        break;
    }
    return QStringLiteral("Dieses Jahr");
}

// today_ is a callable that is asked each time a period is derived, so a long-open view uses the
// current day, not the day it was built.
ArchiveView::ArchiveView(ArchiveDocument* document, ReadTerminal read, DeleteTerminal remove, QWidget* parent)
    : docview::View(document, parent), read_(std::move(read)), remove_(std::move(remove)), today_([] { return QDate::currentDate(); })
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("archivePage"));

    // Left: the persons.
    persons_ = new QTreeWidget(page);
    persons_->setObjectName(QStringLiteral("persons"));
    persons_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ident-Nummer"), QStringLiteral("Erster Tag"),
                               QStringLiteral("Letzter Tag"), QStringLiteral("Letzte Sammlung")});
    persons_->setRootIsDecorated(false);
    // A name is edited with a double click or F2 (editItem, which only the name's column
    // allows), or in "Sollzeit…".
    persons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    persons_->setToolTip(QStringLiteral("Doppelklick oder F2 auf einen Namen: Namen ändern"));

    // Right: the period chooser, the table and the chart.
    auto* periodLabel = new QLabel(QStringLiteral("&Zeitraum je:"), page);
    periodChoice_ = reportview::PeriodChoice::Make(page);
    periodLabel->setBuddy(periodChoice_);
    from_ = new DateField(QStringLiteral("fromDate"), kDateFormat, page);
    to_ = new DateField(QStringLiteral("toDate"), kDateFormat, page);
    auto* fromLabel = new QLabel(QStringLiteral("&Von:"), page);
    fromLabel->setBuddy(from_);
    auto* toLabel = new QLabel(QStringLiteral("&Bis:"), page);
    toLabel->setBuddy(to_);

    auto* choices = new QHBoxLayout;
    choices->addWidget(periodLabel);
    choices->addWidget(periodChoice_);
    choices->addSpacing(16);
    choices->addWidget(fromLabel);
    choices->addWidget(from_);
    choices->addWidget(toLabel);
    choices->addWidget(to_);
    choices->addStretch(1);
    auto* quick = new QHBoxLayout;
    for (const QuickChoice& q : kQuickChoices) {
        auto* button = new QPushButton(QuickText(q.choice), page);
        button->setObjectName(QLatin1String(q.name));
        button->setAutoDefault(false);
        // Each button captures its own period by value; the loop variable does not outlive the
        // loop.
        connect(button, &QPushButton::clicked, this, [this, choice = q.choice] { chooseQuick(choice); });
        quick->addWidget(button);
    }
    quick->addStretch(1);

    table_ = new QTableWidget(page);
    table_->setObjectName(QStringLiteral("summaryTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->setAlternatingRowColors(true);
    // A click on a heading sorts by that column (again: the other way round): periods by
    // time, figures by their seconds, the sums stay below; a new evaluation keeps the order.
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    // Column -1 shows no column as sorted at the start.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // sortBy handles the click and keeps the column and order in sortColumn_ and sortOrder_, which
    // fillTable applies again after each evaluation.
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ArchiveView::sortBy);
    // Six pixels above the font height, used as both the minimum and the default row height.
    const int rowHeight = fontMetrics().height() + 6;
    table_->verticalHeader()->setMinimumSectionSize(rowHeight);
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);

    chartView_ = reportview::SummaryChart::MakeView(page, &chart_);

    auto* results = new QSplitter(Qt::Vertical, page);
    results->setObjectName(QStringLiteral("resultSplitter"));
    results->setChildrenCollapsible(false);
    results->addWidget(table_);
    results->addWidget(chartView_);
    results->setStretchFactor(0, 1);
    results->setStretchFactor(1, 1);
    results->setSizes({360, 360}); // the chart as high as the table

    auto* right = new QWidget(page);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(choices);
    rightLayout->addLayout(quick);
    rightLayout->addWidget(results, 1);

    auto* left = new QWidget(page);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* personsLabel = new QLabel(QStringLiteral("&Personen:"), left);
    personsLabel->setBuddy(persons_);
    leftLayout->addWidget(personsLabel);
    leftLayout->addWidget(persons_, 1);

    auto* split = new QSplitter(Qt::Horizontal, page);
    split->setObjectName(QStringLiteral("archiveSplitter"));
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // A third to the persons (name, ident and first day in sight), the rest to the table and
    // the chart, which need it more on a small screen.
    split->setSizes({400, 800});

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(split);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(page);
    page->setBackgroundRole(QPalette::Window);
    page->setAutoFillBackground(true);
    // Focus given to the view goes to the person list.
    setFocusProxy(persons_);

    // The document's selection starts as "Dieses Jahr" of all persons, per month.
    ArchiveDocument::Selection selection = doc()->selection();
    // Only a selection without a valid start is replaced. A second view on the same document
    // therefore keeps the choice already made.
    if (!selection.from.isValid()) {
        std::tie(selection.from, selection.to) = ArchiveDocument::QuickDays(QuickPeriod::ThisYear, today_());
        selection.period = records::SummaryPeriod::Month;
        doc()->setSelection(selection);
    }

    connect(persons_, &QTreeWidget::currentItemChanged, this, [this] { takeChoice(); });
    connect(persons_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // Only person rows open the editor; the all-persons row has no ident.
        if (!item->data(0, kIdentRole).isNull())
            persons_->editItem(item, 0);
    });
    // itemChanged also fires while fillPersons builds items, so nameEdited checks filling_.
    connect(persons_, &QTreeWidget::itemChanged, this, &ArchiveView::nameEdited);
    auto* editName = new QShortcut(QKeySequence(Qt::Key_F2), persons_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(editName, &QShortcut::activated, this, [this] {
        if (QTreeWidgetItem* item = persons_->currentItem(); item && !item->data(0, kIdentRole).isNull())
            persons_->editItem(item, 0);
    });
    connect(periodChoice_, &QComboBox::currentIndexChanged, this, [this] { takeChoice(); });
    connect(from_, &QDateEdit::dateChanged, this, [this] { takeChoice(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { takeChoice(); });
    // Every change to the document's selection or data comes back here as refresh.
    connect(document, &docview::Document::viewsNeedUpdate, this, &ArchiveView::refresh);

    addCommand(docview::ID_FILE_SAVE_AS, [this] { saveCsv(); });
    addCommand(docview::ID_FILE_SAVE, [this] { saveCsv(); });
    addCommand(ID_JETZT_EINSAMMELN, [this] { collect(); });
    addCommand(ID_STUNDENZETTEL, [this] { writeTimesheet(); });
    addCommand(ID_SOLLZEIT, [this] { editTargets(); });
    addCommand(ID_MONAT_ABSCHLIESSEN, [this] { closeMonth(); });
    addCommand(ID_ARBEITSZEITNACHWEIS, [this] { overtimeRecord(); });
    addCommand(ID_LOHNABRECHNUNG, [this] { handToPayroll(); });
    addCommand(ID_AKTUALISIEREN, [this] { reread(); });
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QTableWidget::customContextMenuRequested, this, &ArchiveView::absenceMenu);
    // A day of one person: its periods and their corrections (double click or Enter); a
    // flagged day's reason in the status bar. The table may be sorted: a row's place in the
    // evaluation is its first cell's sort key.
    connect(table_, &QTableWidget::itemActivated, this, [this](QTableWidgetItem* item) { openDay(item->row()); });
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        const QTableWidgetItem* first = table_->item(row, 0);
        // The first cell's sort key is the row's 1-based index in the evaluation, so after sorting
        // it still finds that row's flag. For example, a row built as row 5 but shown at the top
        // looks up flags[5].
        report(first ? evaluation_.flags.value(static_cast<qsizetype>(first->data(kSortRole).toInt())) : QString(),
               QString());
    });
    // The keyboard's way to the day menu: Shift+F10 (the menu key comes as a context-menu event).
    auto* dayMenu = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(dayMenu, &QShortcut::activated, this, [this] {
        const QModelIndex current = table_->currentIndex();
        const QRect cell = current.isValid() ? table_->visualRect(current) : QRect();
        // Without a current cell the menu opens at the table's top-left corner.
        absenceMenu(cell.isValid() ? cell.center() : QPoint(0, 0));
    });
    // Another window of the archive is another archive view, never the readout's listing.
    addCommand(docview::ID_WINDOW_NEW, [this] {
        // Does nothing unless the view sits in a MainFrame.
        if (auto* frame = qobject_cast<docview::MainFrame*>(window()))
            frame->addCompanion(doc(), new ArchiveView(doc(), read_), QStringLiteral("Auswertung"));
    });
    // Fills everything once from the document's selection, which was made valid above.
    refresh();
}

ArchiveView::~ArchiveView() = default;

ArchiveDocument* ArchiveView::doc() const { return static_cast<ArchiveDocument*>(document()); }

void ArchiveView::chooseQuick(QuickPeriod choice)
{
    ArchiveDocument::Selection selection = doc()->selection();
    // Keeps the person and the period and replaces only the two days.
    std::tie(selection.from, selection.to) = ArchiveDocument::QuickDays(choice, today_());
    doc()->setSelection(selection);
}

void ArchiveView::takeChoice()
{
    // refresh sets the widgets from the selection. Without this check, each setter's signal would
    // store a half-updated selection back into the document.
    if (filling_)
        return;
    ArchiveDocument::Selection selection;
    // No current item, or the all-persons row, leaves ident empty.
    if (QTreeWidgetItem* item = persons_->currentItem(); item && !item->data(0, kIdentRole).isNull())
        selection.ident = item->data(0, kIdentRole).toInt();
    selection.period = static_cast<records::SummaryPeriod>(periodChoice_->currentData().toInt());
    selection.from = from_->date();
    selection.to = to_->date();
    // An end before the start is raised to the start, so the 10th to the 5th becomes the 10th
    // alone.
    if (selection.to < selection.from)
        selection.to = selection.from;
    doc()->setSelection(selection);
}

void ArchiveView::refresh()
{
    if (!doc())
        return;
    // The flag covers only the widget writes and the person list, not the evaluation, which emits
    // no widget signals.
    filling_ = true;
    const ArchiveDocument::Selection& selection = doc()->selection();
    periodChoice_->setCurrentIndex(periodChoice_->findData(static_cast<int>(selection.period)));
    from_->setDate(selection.from);
    to_->setDate(selection.to);
    fillPersons();
    filling_ = false;
    QString error;
    // On failure the evaluation is reset so that the table and chart show nothing stale.
    // noteHoldsError_ remembers that an error was reported, so the next success clears it once.
    if (!doc()->evaluate(&evaluation_, &error)) {
        evaluation_ = ArchiveEvaluation{};
        report(error, error);
        noteHoldsError_ = true;
    } else if (noteHoldsError_) {
        report(QString(), QString()); // a healthy archive does not keep another's error
        noteHoldsError_ = false;
    }
    // Empty after a success; fillTable reads it to tell a failed evaluation from an archive
    // without data.
    evaluationError_ = error;
    // Drops the last print layout, whose cells no longer match.
    printed_ = reportview::SummaryPrintLayout();
    fillTable();
    chart_->setSummary(evaluation_.chart, evaluation_.keys, evaluation_.keyLabels);
    update();
}

void ArchiveView::fillPersons()
{
    // Read before clear(), because clearing changes the current item; filling_ keeps that change
    // from reaching takeChoice.
    const std::optional<std::int32_t> chosen = doc()->selection().ident;
    persons_->clear();
    // The all-persons row stays current unless the selection names a listed person. An ident that
    // is no longer listed falls back to this row.
    auto* all = new QTreeWidgetItem(persons_, {QStringLiteral("Alle Personen")});
    QTreeWidgetItem* current = all;
    for (const archive::PersonEntry& person : doc()->persons()) {
        auto* item = new QTreeWidgetItem(
            persons_, {archive::PersonLabel::Name(person.name, person.ident), QString::number(person.ident),
                       dayText(person.firstDay), dayText(person.lastDay),
                       person.lastCollection.isValid() ? person.lastCollection.toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                                       : QString()});
        item->setData(0, kIdentRole, person.ident);
        // Editable, yet only editItem opens the editor, because the list has no edit triggers.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (chosen && *chosen == person.ident)
            current = item;
    }
    persons_->setCurrentItem(current);
    for (int c = 0; c < persons_->columnCount(); ++c)
        persons_->resizeColumnToContents(c);
}

void ArchiveView::fillTable()
{
    const std::vector<QStringList>& cells = evaluation_.cells;
    table_->clear();
    // An error with no cells shows the message in a one-cell table.
    if (cells.empty() && !evaluationError_.isEmpty()) {
        // Not an empty table, which would read as an archive without data.
        table_->setColumnCount(1);
        table_->setRowCount(1);
        table_->setHorizontalHeaderLabels({QStringLiteral("Das Archiv kann nicht ausgewertet werden")});
        table_->setItem(0, 0, new QTableWidgetItem(evaluationError_));
        table_->resizeColumnsToContents();
        return;
    }
    if (cells.empty()) {
        table_->setRowCount(0);
        table_->setColumnCount(0);
        return;
    }
    // Row 0 of cells is the header. Data row r of cells is table row r-1 and
    // evaluation_.table.rows[r-1].
    const auto columns = static_cast<int>(cells.front().size());
    const int labels = evaluation_.table.labelColumns; // "Zeitraum" and, for all, "Person"
    table_->setColumnCount(columns);
    table_->setRowCount(static_cast<int>(cells.size() - 1));
    table_->setHorizontalHeaderLabels(cells.front());
    for (std::size_t r = 1; r < cells.size(); ++r) {
        const bool sums = evaluation_.table.rows[r - 1].kind != reports::RowKind::Period;
        for (qsizetype c = 0; c < cells[r].size(); ++c) {
            auto* item = new SortedItem(cells[r][c].trimmed());
            const reports::Cell& cell = evaluation_.table.rows[r - 1].cells[static_cast<std::size_t>(c)];
            item->setData(kSumRole, sums);
            // Column 0 sorts by its place in the evaluation. Durations sort by exact seconds
            // rather than the shown text, so 1:30 and 10:00 compare as 5400 and 36000. Counts sort
            // by their shown value, empty cells as zero, and text cells get no key, so they sort
            // by German collation.
            if (c == 0)
                item->setData(kSortRole, static_cast<double>(r));
            else if (cell.kind == reports::CellKind::Duration || cell.kind == reports::CellKind::SignedDuration)
                item->setData(kSortRole, static_cast<double>(cell.seconds));
            else if (cell.kind == reports::CellKind::Count)
                item->setData(kSortRole, static_cast<double>(cell.shown));
            else if (cell.kind == reports::CellKind::Empty)
                item->setData(kSortRole, 0.0);
            // Texts left ("Zeitraum", "Person", a day's "Vermerk"), figures right.
            const bool text = c < labels || cell.kind == reports::CellKind::Text;
            item->setTextAlignment(text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (sums) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
                item->setToolTip(evaluation_.roundingNote);
            }
            // Flags are indexed like cells, from 1, so r needs no shift.
            if (const QString& flag = evaluation_.flags.value(static_cast<qsizetype>(r)); !flag.isEmpty()) {
                item->setToolTip(flag);
                item->setBackground(QColor(255, 236, 200));
                if (c == 0)
                    item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            }
            table_->setItem(static_cast<int>(r - 1), static_cast<int>(c), item);
        }
    }
    // The working-time columns (from "Ist" on) stand right after the period and the person, so
    // that Ist, Soll, Differenz and Saldo are in sight without scrolling; the keys follow. Only
    // the order on the screen: the table, its cells and what is printed or saved keep theirs.
    QHeaderView* header = table_->horizontalHeader();
    // First puts every section back at its own index, because the header keeps the moves from the
    // previous fill.
    for (int c = 0; c < columns; ++c)
        header->moveSection(header->visualIndex(c), c);
    // Moves the columns from "Ist" on to just after the label columns. With 2 labels, "Ist" at 5
    // and 8 columns, logical 5, 6 and 7 go to visual 2, 3 and 4, and the keys 2, 3 and 4 shift to
    // 5, 6 and 7. Nothing moves when "Ist" is missing (-1) or already follows the labels.
    if (const auto ist = cells.front().indexOf(QStringLiteral("Ist")); ist > labels)
        for (int c = static_cast<int>(ist); c < columns; ++c)
            header->moveSection(header->visualIndex(c), labels + c - static_cast<int>(ist));
    // Applies the user's sort again. If that column is gone from the new table, only the indicator
    // is cleared.
    if (sortColumn_ >= 0 && sortColumn_ < columns)
        table_->sortItems(sortColumn_, sortOrder_);
    else
        table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->resizeColumnsToContents();
}

void ArchiveView::sortBy(int column)
{
    // A second click on the same column flips the order; a new column starts ascending.
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        sortOrder_ = Qt::AscendingOrder;
    sortColumn_ = column;
    table_->horizontalHeader()->setSortIndicator(column, sortOrder_);
    table_->sortItems(column, sortOrder_);
}

void ArchiveView::nameEdited(QTreeWidgetItem* item, int column)
{
    // Ignores changes made while filling, edits outside the name column, and the all-persons row.
    if (filling_ || column != 0 || item->data(0, kIdentRole).isNull())
        return;
    const std::int32_t ident = item->data(0, kIdentRole).toInt();
    QString name = item->text(0).trimmed();
    // The number shown for an ident without a name is no name.
    if (name == QString::number(ident))
        name.clear();
    QString error;
    if (!doc()->setName(ident, name, &error)) {
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
        // Rebuilds from the document so the item shows the name the archive still holds.
        refresh(); // the name as the archive has it
    }
}

QSize ArchiveView::sizeHint() const { return QSize(1200, 680); }

// Nothing is painted here; the page widget fills the view and draws its own background.
void ArchiveView::paintEvent(QPaintEvent*) {}

QString ArchiveView::pageFooter() const { return doc() ? doc()->title() : QString(); }

std::pair<std::vector<QStringList>, QString> ArchiveView::PrintedTable(const ArchiveEvaluation& evaluation)
{
    // Works on a copy, so the marks are never added to the screen's cells.
    std::vector<QStringList> cells = evaluation.cells;
    QStringList note;
    if (!evaluation.roundingNote.isEmpty())
        note << evaluation.roundingNote;
    for (std::size_t r = 1; r < cells.size(); ++r) {
        const QString flag = evaluation.flags.value(static_cast<qsizetype>(r));
        if (flag.isEmpty() || cells[r].isEmpty())
            continue;
        // On paper as on the screen: the row marked, its reasons under the table.
        QString row = cells[r].front().trimmed();
        if (evaluation.table.labelColumns > 1 && cells[r].size() > 1)
            row += QStringLiteral(" ") + cells[r][1].trimmed();
        cells[r].front() = cells[r].front().trimmed() + QStringLiteral(" !");
        for (const QString& reason : flag.split(QLatin1Char('\n')))
            note << QStringLiteral("! %1: %2").arg(row, reason);
    }
    return {std::move(cells), note.join(QLatin1Char('\n'))};
}

std::vector<docview::View::PageBand> ArchiveView::paginate(QPainter& painter, int pageHeight)
{
    // draw builds the same cells and note from the same evaluation, so the pages planned here
    // match what draw puts on them.
    const auto [cells, note] = PrintedTable(evaluation_);
    printed_ = reportview::SummaryPrintLayout::Make(cells, lineCount(note), painter, pageHeight);
    return printed_.pages();
}

void ArchiveView::draw(QPainter& painter)
{
    const auto [cells, note] = PrintedTable(evaluation_);
    // A layout made for another device, such as a screen preview before a printer, is built again
    // for this painter using its full device height.
    if (printed_.device != painter.device())
        printed_ = reportview::SummaryPrintLayout::Make(cells, lineCount(note), painter, painter.device()->height());
    printed_.drawTable(painter, evaluation_.heading, cells, note);
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
    const QRect& chart = printed_.chart;
    // The chart is drawn only when its rows overlap the clip's rows. With clip rows 0 to 999, a
    // chart whose top is row 1000 is skipped. Without clipping it is always drawn.
    if (chart.isValid() && (clip.isNull() || (chart.top() < clip.bottom() + 1 && chart.bottom() + 1 > clip.top()))) {
        // Keeps the chart's proportions at the layout width, so a 1800×600 rectangle is laid out
        // as 900×300 and then scaled into it.
        const QSizeF layoutSize(kChartLayoutWidth, kChartLayoutWidth * chart.height() / chart.width());
        reportview::SummaryChart::Render(painter, chart, layoutSize, evaluation_.chart, evaluation_.keys, evaluation_.keyLabels);
    }
}

} // namespace archivewindow
