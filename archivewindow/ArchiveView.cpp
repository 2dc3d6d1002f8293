#include "archivewindow/ArchiveView.h"

#include "reportview/PeriodChoice.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "docview/CommandIds.h"
#include "docview/MainFrame.h"
#include "docview/MessageBox.h"
#include "reportview/SummaryChart.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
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

constexpr int kIdentRole = Qt::UserRole;

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString dayText(QDate day) { return day.isValid() ? day.toString(kDateFormat) : QString(); }

struct QuickChoice {
    QuickPeriod choice;
    const char* name;
};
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
        break;
    }
    return QStringLiteral("Dieses Jahr");
}

ArchiveView::ArchiveView(ArchiveDocument* document, ReadTerminal read, QWidget* parent)
    : docview::View(document, parent), read_(std::move(read)), today_([] { return QDate::currentDate(); })
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("archivePage"));

    // Left: the persons.
    persons_ = new QTreeWidget(page);
    persons_->setObjectName(QStringLiteral("persons"));
    persons_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ident-Nummer"), QStringLiteral("Erster Tag"),
                               QStringLiteral("Letzter Tag"), QStringLiteral("Letzte Sammlung")});
    persons_->setRootIsDecorated(false);
    persons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    persons_->setToolTip(QStringLiteral("Doppelklick auf einen Namen: Namen ändern"));

    // Right: the period chooser, the table and the chart.
    auto* periodLabel = new QLabel(QStringLiteral("&Zeitraum je:"), page);
    periodChoice_ = reportview::PeriodChoice::Make(page);
    periodLabel->setBuddy(periodChoice_);
    const auto dateEdit = [page](const QString& name) {
        auto* edit = new QDateEdit(page);
        edit->setObjectName(name);
        edit->setDisplayFormat(kDateFormat);
        edit->setCalendarPopup(true);
        return edit;
    };
    from_ = dateEdit(QStringLiteral("fromDate"));
    to_ = dateEdit(QStringLiteral("toDate"));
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
    // The persons' five columns in sight; the rest to the table and the chart.
    split->setSizes({480, 720});

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(split);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(page);
    page->setBackgroundRole(QPalette::Window);
    page->setAutoFillBackground(true);
    setFocusProxy(persons_);

    // The document's selection starts as "Dieses Jahr" of all persons, per month.
    ArchiveDocument::Selection selection = doc()->selection();
    if (!selection.from.isValid()) {
        std::tie(selection.from, selection.to) = ArchiveDocument::QuickDays(QuickPeriod::ThisYear, today_());
        selection.period = records::SummaryPeriod::Month;
        doc()->setSelection(selection);
    }

    connect(persons_, &QTreeWidget::currentItemChanged, this, [this] { takeChoice(); });
    connect(persons_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!item->data(0, kIdentRole).isNull())
            persons_->editItem(item, 0);
    });
    connect(persons_, &QTreeWidget::itemChanged, this, &ArchiveView::nameEdited);
    connect(periodChoice_, &QComboBox::currentIndexChanged, this, [this] { takeChoice(); });
    connect(from_, &QDateEdit::dateChanged, this, [this] { takeChoice(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { takeChoice(); });
    connect(document, &docview::Document::viewsNeedUpdate, this, &ArchiveView::refresh);

    addCommand(docview::ID_FILE_SAVE_AS, [this] { saveCsv(); });
    addCommand(docview::ID_FILE_SAVE, [this] { saveCsv(); });
    addCommand(ID_JETZT_EINSAMMELN, [this] { collect(); });
    addCommand(ID_STUNDENZETTEL, [this] { writeTimesheet(); });
    addCommand(ID_SOLLZEIT, [this] { editTargets(); });
    addCommand(ID_MONAT_ABSCHLIESSEN, [this] { closeMonth(); });
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QTableWidget::customContextMenuRequested, this, &ArchiveView::absenceMenu);
    // A day of one person: its periods and their corrections (double click or Enter); a
    // flagged day's reason in the status bar.
    connect(table_, &QTableWidget::itemActivated, this, [this](QTableWidgetItem* item) { openDay(item->row()); });
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        report(evaluation_.flags.value(static_cast<qsizetype>(row)), QString());
    });
    // Another window of the archive is another archive view, never the readout's listing.
    addCommand(docview::ID_WINDOW_NEW, [this] {
        if (auto* frame = qobject_cast<docview::MainFrame*>(window()))
            frame->addCompanion(doc(), new ArchiveView(doc(), read_), QStringLiteral("Auswertung"));
    });
    refresh();
}

ArchiveView::~ArchiveView() = default;

ArchiveDocument* ArchiveView::doc() const { return static_cast<ArchiveDocument*>(document()); }

void ArchiveView::chooseQuick(QuickPeriod choice)
{
    ArchiveDocument::Selection selection = doc()->selection();
    std::tie(selection.from, selection.to) = ArchiveDocument::QuickDays(choice, today_());
    doc()->setSelection(selection);
}

void ArchiveView::takeChoice()
{
    if (filling_)
        return;
    ArchiveDocument::Selection selection;
    if (QTreeWidgetItem* item = persons_->currentItem(); item && !item->data(0, kIdentRole).isNull())
        selection.ident = item->data(0, kIdentRole).toInt();
    selection.period = static_cast<records::SummaryPeriod>(periodChoice_->currentData().toInt());
    selection.from = from_->date();
    selection.to = to_->date();
    if (selection.to < selection.from)
        selection.to = selection.from;
    doc()->setSelection(selection);
}

void ArchiveView::refresh()
{
    if (!doc())
        return;
    filling_ = true;
    const ArchiveDocument::Selection& selection = doc()->selection();
    periodChoice_->setCurrentIndex(periodChoice_->findData(static_cast<int>(selection.period)));
    from_->setDate(selection.from);
    to_->setDate(selection.to);
    fillPersons();
    filling_ = false;
    QString error;
    if (!doc()->evaluate(&evaluation_, &error)) {
        evaluation_ = ArchiveEvaluation{};
        report(error, error);
    }
    printed_ = reportview::SummaryPrintLayout();
    fillTable();
    chart_->setSummary(evaluation_.chart, evaluation_.keys, evaluation_.keyLabels);
    update();
}

void ArchiveView::fillPersons()
{
    const std::optional<std::int32_t> chosen = doc()->selection().ident;
    persons_->clear();
    auto* all = new QTreeWidgetItem(persons_, {QStringLiteral("Alle Personen")});
    QTreeWidgetItem* current = all;
    for (const archive::PersonEntry& person : doc()->persons()) {
        auto* item = new QTreeWidgetItem(
            persons_, {archive::PersonLabel::Name(person.name, person.ident), QString::number(person.ident),
                       dayText(person.firstDay), dayText(person.lastDay),
                       person.lastCollection.isValid() ? person.lastCollection.toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                                       : QString()});
        item->setData(0, kIdentRole, person.ident);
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
    if (cells.empty()) {
        table_->setRowCount(0);
        table_->setColumnCount(0);
        return;
    }
    const auto columns = static_cast<int>(cells.front().size());
    const int labels = evaluation_.table.labelColumns; // "Zeitraum" and, for all, "Person"
    table_->setColumnCount(columns);
    table_->setRowCount(static_cast<int>(cells.size() - 1));
    table_->setHorizontalHeaderLabels(cells.front());
    for (std::size_t r = 1; r < cells.size(); ++r) {
        const bool sums = evaluation_.table.rows[r - 1].kind != reports::RowKind::Period;
        for (qsizetype c = 0; c < cells[r].size(); ++c) {
            auto* item = new QTableWidgetItem(cells[r][c].trimmed());
            item->setTextAlignment(c < labels ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (sums) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
                item->setToolTip(evaluation_.roundingNote);
            }
            if (const QString& flag = evaluation_.flags.value(static_cast<qsizetype>(r)); !flag.isEmpty()) {
                item->setToolTip(flag);
                item->setBackground(QColor(255, 236, 200));
                if (c == 0)
                    item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            }
            table_->setItem(static_cast<int>(r - 1), static_cast<int>(c), item);
        }
    }
    table_->resizeColumnsToContents();
}

void ArchiveView::nameEdited(QTreeWidgetItem* item, int column)
{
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
        refresh(); // the name as the archive has it
    }
}

QSize ArchiveView::sizeHint() const { return QSize(1200, 680); }

void ArchiveView::paintEvent(QPaintEvent*) {}

QString ArchiveView::pageFooter() const { return doc() ? doc()->title() : QString(); }

std::vector<docview::View::PageBand> ArchiveView::paginate(QPainter& painter, int pageHeight)
{
    printed_ = reportview::SummaryPrintLayout::Make(evaluation_.cells, !evaluation_.roundingNote.isEmpty(), painter, pageHeight);
    return printed_.pages();
}

void ArchiveView::draw(QPainter& painter)
{
    if (printed_.device != painter.device())
        printed_ = reportview::SummaryPrintLayout::Make(evaluation_.cells, !evaluation_.roundingNote.isEmpty(), painter,
                                            painter.device()->height());
    printed_.drawTable(painter, evaluation_.heading, evaluation_.cells, evaluation_.roundingNote);
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
    const QRect& chart = printed_.chart;
    if (chart.isValid() && (clip.isNull() || (chart.top() < clip.bottom() + 1 && chart.bottom() + 1 > clip.top()))) {
        const QSizeF layoutSize(kChartLayoutWidth, kChartLayoutWidth * chart.height() / chart.width());
        reportview::SummaryChart::Render(painter, chart, layoutSize, evaluation_.chart, evaluation_.keys, evaluation_.keyLabels);
    }
}

} // namespace archivewindow
