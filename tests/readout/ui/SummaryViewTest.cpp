// The "Auswertung" window: its table shows the core's sums of a recorded week per day, week
// and month in both ways of reading durations, its chart the same numbers in hours; it opens
// beside the readout from its menu, follows a new read of the document and closes with it.
#include "MessageRecorder.h"
#include "CraftedImage.h"
#include "RecordedImage.h"
#include "StartUp.h"
#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "docview/MainFrame.h"
#include "readout/core/CHLminiDDoc.h"
#include "reports/SummaryTable.h"
#include "readout/ui/CHLminiDApp.h"
#include "readout/ui/CHLminiDView.h"
#include "readout/ui/CMainFrame.h"
#include "reportview/SummaryChart.h"
#include "readout/ui/SummaryView.h"

#include <QDialog>
#include <QTimer>
#include <QApplication>
#include <QCategoryAxis>
#include <QBarSet>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QRegion>
#include <QMdiArea>
#include <QSettings>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QPdfWriter>
#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

using namespace hlminid;
using namespace reportview;
using namespace records;
using reports::SummaryTable;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0);

// What the window's table shows: the header, then every period's row, then the row of sums
// below them, each cell as it reads.
std::vector<QStringList> shownCells(const SummaryView& view)
{
    const QTableWidget& table = *view.table();
    std::vector<QStringList> rows(1);
    for (int c = 0; c < table.columnCount(); ++c)
        rows[0] << table.horizontalHeaderItem(c)->text();
    const auto addRows = [&rows](const QTableWidget& part) {
        for (int r = 0; r < part.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < part.columnCount(); ++c)
                row << part.item(r, c)->text();
            rows.push_back(row);
        }
    };
    addRows(table);
    addRows(*view.sumsRow());
    return rows;
}

// The core's table of `image`, cells as the window shows them (without the aligning blanks).
std::vector<QStringList> coreCells(const DataImage& image, SummaryPeriod period, DurationStyle style)
{
    const TimeSummary summary = TimeSummary::FromImage(image, period, kNow);
    std::vector<QStringList> rows =
        SummaryTable(summary, KeyColumnsOf(image, summary), style, StateColumnsOf(image)).cells();
    for (QStringList& row : rows)
        for (QString& cell : row)
            cell = cell.trimmed();
    return rows;
}

// The chart's numbers against the table's: one set per key column named as its header, one
// value per period row, in hours that give the table's "h:mm".
void expectChartMatchesTable(const SummaryView& view)
{
    const std::vector<QStringList> cells = shownCells(view);
    const std::vector<KeyColumn>& keys = view.keys();
    QStackedBarSeries* series = view.chart()->series();
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), static_cast<int>(keys.size()));
    QStringList periods;
    for (std::size_t r = 1; r + 1 < cells.size(); ++r)
        periods << cells[r][0];
    EXPECT_EQ(view.chart()->periods(), periods);
    for (int k = 0; k < series->count(); ++k) {
        const QBarSet* set = series->barSets().at(k);
        EXPECT_EQ(set->label(), cells[0][k + 1]);
        ASSERT_EQ(set->count(), periods.size()) << set->label().toStdString();
        for (int r = 0; r < set->count(); ++r) {
            const auto seconds = static_cast<std::uint64_t>(std::llround(set->at(r) * 3600));
            EXPECT_EQ(FormatHoursMinutes(seconds), cells[static_cast<std::size_t>(r) + 1][k + 1])
                << set->label().toStdString() << " " << periods[r].toStdString();
            EXPECT_EQ(seconds, view.summary().rows()[static_cast<std::size_t>(r)]
                                   .keySeconds[static_cast<std::size_t>(keys[static_cast<std::size_t>(k)].code - 1)]);
        }
    }
}

class SummaryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        QSettings(QStringLiteral("Horalux Dere"), QStringLiteral("HLminiD")).clear();
    }

    QString writeImage(const QString& name, const DataImage& image)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(reinterpret_cast<const char*>(image.data()), DataImage::kSize), DataImage::kSize);
        return path;
    }

    QTemporaryDir dir;
    const DataImage week = readouttest::RecordedImage(7, 1, hlsim::Storage::Events, kNow);
    MessageRecorder boxes{QMessageBox::No};
};

TEST_F(SummaryViewTest, TableAndChartShowTheCoresSumsForEveryPeriodAndStyle)
{
    CHLminiDDoc doc;
    doc.image() = week;
    SummaryView view(&doc);
    EXPECT_EQ(view.period(), SummaryPeriod::Day);
    EXPECT_EQ(view.durationStyle(), DurationStyle::HoursMinutes);

    auto* periodChoice = view.findChild<QComboBox*>(QStringLiteral("periodChoice"));
    auto* durationChoice = view.findChild<QComboBox*>(QStringLiteral("durationChoice"));
    ASSERT_NE(periodChoice, nullptr);
    ASSERT_NE(durationChoice, nullptr);
    EXPECT_EQ(view.findChild<QTableWidget*>(QStringLiteral("summaryTable")), view.table());
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("summaryChart")), nullptr);

    struct Case {
        int periodIndex;
        int durationIndex;
        SummaryPeriod period;
        DurationStyle style;
        int periods;
    };
    for (const Case& c : {Case{0, 0, SummaryPeriod::Day, DurationStyle::HoursMinutes, 7},
                          Case{1, 0, SummaryPeriod::Week, DurationStyle::HoursMinutes, 2},
                          Case{2, 1, SummaryPeriod::Month, DurationStyle::Minutes, 2},
                          Case{0, 1, SummaryPeriod::Day, DurationStyle::Minutes, 7}}) {
        SCOPED_TRACE(PeriodLabel(QDate(2026, 12, 7), c.period).toStdString());
        // Chosen as the user does, in the window's boxes.
        periodChoice->setCurrentIndex(c.periodIndex);
        durationChoice->setCurrentIndex(c.durationIndex);
        EXPECT_EQ(view.period(), c.period);
        EXPECT_EQ(view.durationStyle(), c.style);
        EXPECT_EQ(shownCells(view), coreCells(week, c.period, c.style));
        EXPECT_EQ(view.table()->rowCount(), c.periods);
        EXPECT_EQ(view.sumsRow()->rowCount(), 1);
        if (c.style == DurationStyle::HoursMinutes)
            expectChartMatchesTable(view);
        EXPECT_EQ(view.chart()->series()->barSets().at(0)->count(), c.periods);
    }

    // The weeks' sums as a payroll clerk checks them: KW 49 F01 16246 s, F03 34038 s, all
    // keys of KW 50 together 64038 s; the same in minutes and hundredths.
    view.setPeriod(SummaryPeriod::Week);
    view.setDurationStyle(DurationStyle::HoursMinutes);
    const std::vector<QStringList> hours = shownCells(view);
    ASSERT_EQ(hours.size(), 4u);
    EXPECT_EQ(hours[0].mid(0, 4), (QStringList{"Zeitraum", "F01 Montage", "F02 Büro", "F03 Fahrt"}));
    EXPECT_EQ(hours[1][0], "KW 49/2026");
    EXPECT_EQ(hours[1][1], "4:31");
    EXPECT_EQ(hours[1][3], "9:27");
    EXPECT_EQ(hours[2][0], "KW 50/2026");
    // KW 50's keys read 2:30, 4:20, 3:43, 2:01 and 5:14: together 17:48 (the 64038 s
    // themselves would round to 17:47).
    EXPECT_EQ(hours[2][7], "17:48");
    EXPECT_EQ(hours[3][0], "Summe");
    EXPECT_EQ(hours[3][7], "61:15");
    view.setDurationStyle(DurationStyle::Minutes);
    EXPECT_EQ(view.table()->item(0, 1)->text(), "270,77");
    EXPECT_EQ(view.sumsRow()->item(0, 7)->text(), "3673,62");
    // The sums row stands out and says that it adds up rounded cells.
    EXPECT_TRUE(view.sumsRow()->item(0, 0)->font().bold());
    EXPECT_FALSE(view.table()->item(1, 0)->font().bold());
    EXPECT_EQ(view.sumsRow()->item(0, 7)->toolTip(), "Summen der gerundeten Werte");
}

// A new document has only the sums row; daily statistics have day totals and no states.
TEST_F(SummaryViewTest, ANewDocumentAndDailyStatistics)
{
    CHLminiDDoc doc;
    doc.onNewDocument();
    SummaryView view(&doc);
    EXPECT_EQ(view.table()->rowCount(), 0);
    ASSERT_EQ(view.sumsRow()->rowCount(), 1);
    EXPECT_EQ(view.sumsRow()->item(0, 0)->text(), "Summe");
    EXPECT_EQ(view.chart()->periods(), QStringList());

    doc.image() = readouttest::RecordedImage(7, 1, hlsim::Storage::Days, kNow);
    doc.updateAllViews();
    QCoreApplication::processEvents();
    for (const SummaryPeriod period : {SummaryPeriod::Day, SummaryPeriod::Week}) {
        view.setPeriod(period);
        EXPECT_EQ(shownCells(view), coreCells(doc.image(), period, DurationStyle::HoursMinutes));
        expectChartMatchesTable(view);
    }
    EXPECT_GT(view.table()->rowCount(), 0);
    // Daily statistics record no states: no columns of zeros for them.
    EXPECT_EQ(shownCells(view).front().mid(view.table()->columnCount() - 1), QStringList{"Summe"});
}

// A bar per day of months of recordings: names upright and short ("24.06.") and, where even
// that would overlap, only every so many; each one shown stands under its own bar, the first
// bar's among them. A wider chart names more.
TEST_F(SummaryViewTest, ManyBarsAreNamedOnlyAsTheyFit)
{
    const DataImage months = readouttest::RecordedImage(120, 3, hlsim::Storage::Events, kNow);
    const TimeSummary summary = TimeSummary::FromImage(months, SummaryPeriod::Day, kNow);
    const auto keys = KeyColumnsOf(months, summary);
    ASSERT_GT(summary.rows().size(), 60u);
    QGraphicsScene scene;
    auto* chart = new SummaryChart;
    scene.addItem(chart);
    chart->setSummary(summary, keys, {});
    QList<qsizetype> named;
    for (const qreal width : {600.0, 1800.0}) {
        chart->setGeometry(QRectF(0, 0, width, 400));
        for (int pass = 0; pass < 3; ++pass)
            chart->layout()->activate();
        const QStringList shown = chart->periodAxis()->categoriesLabels();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_LT(shown.size(), chart->periods().size());
        for (const QString& label : shown) {
            const qreal bar = chart->periodAxis()->endValue(label);
            ASSERT_EQ(bar, std::round(bar)) << label.toStdString();
            const QString full = chart->periods().value(static_cast<qsizetype>(bar));
            EXPECT_EQ(label, full.left(6)) << full.toStdString();
        }
        EXPECT_EQ(chart->periodAxis()->endValue(shown.first()), 0);
        EXPECT_EQ(chart->periodAxis()->labelsAngle(), -90);
        named << shown.size();
    }
    EXPECT_GT(named[1], named[0]);

    const QDate day(2026, 12, 7);
    EXPECT_EQ(SummaryChart::ShortPeriodName(day, SummaryPeriod::Day), "07.12.");
    EXPECT_EQ(SummaryChart::ShortPeriodName(day, SummaryPeriod::Week), "KW 50");
    EXPECT_EQ(SummaryChart::ShortPeriodName(QDate(2026, 12, 1), SummaryPeriod::Month), "12.2026");
}

// A file whose events spread over ninety years has a summary of tens of thousands of days.
// Its chart holds no more than kMaxBars bars and few names whatever the rows (a bar per day
// made millions of chart items, and naming them all before the first layout took time by
// the square of the rows) and says why it shows none; printed, every period's row is on
// exactly one page, the pages as many as the rows need.
TEST_F(SummaryViewTest, ACraftedFileCostsWorkByItsRowsAndNoMore)
{
    CHLminiDDoc doc;
    doc.image() = readouttest::SpreadEventsImage(200, 7);
    SummaryView view(&doc);
    const auto rows = static_cast<qsizetype>(view.summary().rows().size());
    ASSERT_GT(rows, 10000);
    EXPECT_EQ(view.table()->rowCount(), rows);

    SummaryChart* chart = view.chart();
    for (const QBarSet* set : chart->series()->barSets())
        EXPECT_EQ(set->count(), 0);
    EXPECT_EQ(chart->title(), SummaryChart::TooManyPeriodsText(rows));
    EXPECT_LE(chart->periodAxis()->categoriesLabels().size(), SummaryChart::kMaxBars);
    ASSERT_NE(chart->scene(), nullptr);
    EXPECT_LT(chart->scene()->items().size(), 500);

    // The same bound just below and above it: up to kMaxBars periods are drawn.
    std::vector<WorkEvent> days;
    for (qsizetype d = 0; d <= SummaryChart::kMaxBars; ++d)
        days.push_back({1, hl::LocalTime(2020, 1, 1, 9, 0, 0) + static_cast<std::time_t>(d) * 86400, 600});
    for (const qsizetype count : {SummaryChart::kMaxBars, SummaryChart::kMaxBars + 1}) {
        const TimeSummary summary =
            TimeSummary::FromEvents({days.begin(), days.begin() + count}, SummaryPeriod::Day);
        SummaryChart small;
        small.setSummary(summary, {{1, {}}}, {QStringLiteral("F01")});
        EXPECT_EQ(small.series()->barSets().at(0)->count(), count > SummaryChart::kMaxBars ? 0 : count);
    }

    // On paper: the pages the rows need, each period once.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("crafted.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        ASSERT_TRUE(view.printPages(writer));
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qsizetype pages = file.readAll().count("/Type /Page\n");
    // Tens to hundreds of rows a page, as the font fits the columns to the page's width.
    EXPECT_GE(pages, rows / 500);
    EXPECT_LE(pages, rows / 20 + 2);
}

// From the menu "Auswertung", beside the listing; once per document; it follows a new read,
// closes alone without a question, and goes when the listing's document is closed.
TEST_F(SummaryViewTest, TheWindowFollowsItsDocumentAndClosesWithIt)
{
    const QString path = writeImage(QStringLiteral("woche.hld"), week);
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid", path}));
    auto* frame = static_cast<CMainFrame*>(app.mainFrame());
    frame->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* doc = static_cast<CHLminiDDoc*>(frame->activeDocument());
    docview::ChildFrame* listing = frame->activeFrame();

    QAction* menuEntry = frame->action(CMainFrame::ID_AUSWERTUNG);
    ASSERT_NE(menuEntry, nullptr);
    EXPECT_EQ(menuEntry->statusTip(), "Arbeitszeit je Taste und Tag, Woche oder Monat als Tabelle und Balkendiagramm");
    menuEntry->trigger();
    ASSERT_EQ(frame->companions(doc).size(), 1);
    docview::ChildFrame* window = frame->companions(doc).first();
    auto* view = dynamic_cast<SummaryView*>(window->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window->windowTitle(), "woche.hld - Auswertung");
    EXPECT_EQ(listing->windowTitle(), "woche.hld");
    EXPECT_EQ(frame->activeFrame(), window);
    EXPECT_GT(window->geometry().left(), listing->geometry().right()) << "beside the listing";
    EXPECT_GE(listing->width(), 240);
    EXPECT_TRUE(frame->mdiArea()->viewport()->rect().contains(window->geometry())) << "within the window area";
    EXPECT_EQ(shownCells(*view), coreCells(week, SummaryPeriod::Day, DurationStyle::HoursMinutes));
    // At 1280 x 800 each of the week's days is named under its bar, lying flat.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->chart()->periodAxis()->categoriesLabels(), view->chart()->periods());
    EXPECT_EQ(view->chart()->periodAxis()->labelsAngle(), 0);
    // Printing there prints the Auswertung; the readout's own commands stay at hand and are
    // carried out by the listing.
    EXPECT_TRUE(frame->isCommandEnabled(docview::ID_FILE_PRINT));
    for (int id : {CHLminiDView::ID_DATEN_LESEN, CHLminiDView::ID_DATEN_LOESCHEN, CHLminiDView::ID_COM_EINSTELLEN,
                   CHLminiDView::ID_ASCII_EXPORT})
        EXPECT_TRUE(frame->isCommandEnabled(id)) << id;
    QString portDialog;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            portDialog = dialog->windowTitle();
            dialog->reject();
        }
    });
    EXPECT_TRUE(frame->runCommand(CHLminiDView::ID_COM_EINSTELLEN));
    EXPECT_EQ(portDialog, "Schnittstelle");
    EXPECT_EQ(frame->activeFrame(), window);
    // Without a window manager, activation does not return from the closed dialog by itself.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    // Asked again, also from the listing, it brings the same window to the front.
    frame->mdiArea()->setActiveSubWindow(listing);
    EXPECT_TRUE(frame->runCommand(CMainFrame::ID_AUSWERTUNG));
    EXPECT_EQ(frame->companions(doc), QList<docview::ChildFrame*>{window});
    EXPECT_EQ(frame->activeFrame(), window);

    // A new read: the window shows the new numbers, in the period chosen.
    view->setPeriod(SummaryPeriod::Week);
    const DataImage other = readouttest::RecordedImage(20, 2, hlsim::Storage::Events, kNow);
    doc->takeReadImage(&other, [] { return false; }, kNow);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->period(), SummaryPeriod::Week);
    const std::vector<QStringList> expected = coreCells(doc->image(), SummaryPeriod::Week, DurationStyle::HoursMinutes);
    EXPECT_EQ(shownCells(*view), expected);
    EXPECT_NE(expected, coreCells(week, SummaryPeriod::Week, DurationStyle::HoursMinutes));
    expectChartMatchesTable(*view);

    // Ctrl+F4 closes the Auswertung alone, without asking for the modified document.
    ASSERT_TRUE(doc->isModified());
    frame->mdiArea()->setActiveSubWindow(window);
    QTest::keyClick(frame, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(frame->companions(doc).isEmpty());
    EXPECT_EQ(frame->frames(doc), QList<docview::ChildFrame*>{listing});

    // Closing the listing's document closes its Auswertung after the one question.
    frame->runCommand(CMainFrame::ID_AUSWERTUNG);
    ASSERT_EQ(frame->companions(doc).size(), 1);
    frame->closeDocument(doc);
    EXPECT_EQ(boxes.texts, std::vector<QString>{"Änderungen in woche.hld speichern?"});
    EXPECT_TRUE(frame->frames().isEmpty());
    EXPECT_TRUE(frame->documents().isEmpty());
    QCoreApplication::processEvents();
}

// At any size of the main window the Auswertung opens with the listing in sight beside or
// above it. Its rows are a line of text high; its row "Summe" shows whole below the periods
// (at the default 800 x 600 and larger, every period of a five-day readout shows too), and
// the chart has the height that remains.
TEST_F(SummaryViewTest, TheWindowKeepsTheListingAndItsSumsInSight)
{
    const QString path = writeImage(QStringLiteral("fuenf.hld"), readouttest::RecordedImage(5, 1, hlsim::Storage::Events, kNow));
    for (const QSize size : {QSize(800, 600), QSize(1280, 800), QSize(1920, 1080), QSize(640, 480)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        CHLminiDApp app;
        ASSERT_TRUE(app.initInstance({"hlminid", path}));
        docview::MainFrame* frame = app.mainFrame();
        frame->resize(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        docview::ChildFrame* listing = frame->activeFrame();
        ASSERT_TRUE(frame->runCommand(CMainFrame::ID_AUSWERTUNG));
        docview::ChildFrame* window = frame->companions().value(0);
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        auto* view = dynamic_cast<SummaryView*>(window->view());
        ASSERT_NE(view, nullptr);

        const QRect area = frame->mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(window->geometry()));
        const QRect uncovered = (QRegion(listing->geometry() & area) - window->geometry()).boundingRect();
        EXPECT_GE(uncovered.width(), 240) << "the listing in sight";
        EXPECT_GE(uncovered.height(), 100) << "the listing in sight";

        QTableWidget* periods = view->table();
        auto* sums = view->findChild<QTableWidget*>(QStringLiteral("summaryTotals"));
        ASSERT_NE(sums, nullptr) << "a row of sums below the periods";
        ASSERT_EQ(periods->rowCount(), 5);
        const int line = periods->fontMetrics().height();
        for (QTableWidget* table : {periods, sums}) {
            for (int r = 0; r < table->rowCount(); ++r)
                EXPECT_LE(table->rowHeight(r), line * 3 / 2) << "compact rows";
        }
        // The sums row whole, within the window and the area.
        const QRect sumsRow(sums->viewport()->mapTo(frame->mdiArea()->viewport(), QPoint(0, 0)),
                            QSize(sums->viewport()->width(), sums->rowHeight(0)));
        EXPECT_TRUE(sums->isVisibleTo(frame));
        EXPECT_LE(sums->rowHeight(0), sums->viewport()->height());
        EXPECT_TRUE(area.contains(sumsRow)) << "the sums in the area";
        EXPECT_TRUE(window->geometry().contains(sumsRow)) << "the sums in the window";
        EXPECT_EQ(sums->item(0, 0)->text(), "Summe");
        if (size.width() >= 800) {
            for (int r = 0; r < periods->rowCount(); ++r)
                EXPECT_LE(periods->rowViewportPosition(r) + periods->rowHeight(r), periods->viewport()->height())
                    << "period " << r << " in sight";
        }
        auto* chart = view->findChild<QWidget*>(QStringLiteral("summaryChart"));
        ASSERT_NE(chart, nullptr);
        EXPECT_GE(chart->height(), 150);
        EXPECT_GE(chart->height(), view->findChild<QWidget*>(QStringLiteral("summaryTablePart"))->height() - line)
            << "the chart takes what the table leaves";
        frame->closeAllDocuments();
    }
}

// Alt and a menu's letter opens that menu from every window: no label or button of a
// window takes a letter that a title of the menu bar has (Alt+D opens "&Datei" also in the
// Auswertung).
TEST_F(SummaryViewTest, NoWindowShadowsTheMenusMnemonics)
{
    const QString path = writeImage(QStringLiteral("woche.hld"), week);
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid", path}));
    docview::MainFrame* frame = app.mainFrame();
    frame->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    ASSERT_TRUE(frame->runCommand(CMainFrame::ID_AUSWERTUNG));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    QMenuBar* bar = frame->menuBar();
    std::map<Qt::Key, QAction*> menus;
    for (QAction* action : bar->actions()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (action->menu() && action->isVisible() && !mnemonic.isEmpty())
            menus[mnemonic[0].key()] = action;
    }
    ASSERT_TRUE(menus.count(Qt::Key_D)) << "\"&Datei\"";

    const QList<docview::ChildFrame*> windows = frame->frames();
    ASSERT_EQ(windows.size(), 2);
    for (docview::ChildFrame* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                text = button->text();
            const QKeySequence mnemonic = QKeySequence::mnemonic(text);
            if (!mnemonic.isEmpty()) {
                EXPECT_EQ(menus.count(mnemonic[0].key()), 0u) << text.toStdString();
            }
        }
        for (const auto& [key, menu] : menus) {
            // Each time from the window's own focus, the main window active.
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
            frame->mdiArea()->setActiveSubWindow(window);
            window->view()->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            ASSERT_EQ(focus->window(), frame);
            QTest::keyClick(focus, key, Qt::AltModifier);
            EXPECT_EQ(bar->activeAction(), menu) << menu->text().toStdString();
            EXPECT_EQ(QApplication::activePopupWidget(), menu->menu()) << menu->text().toStdString();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            QCoreApplication::processEvents();
        }
    }
    frame->closeAllDocuments();
}

// "--summary" at the start opens the Auswertung beside the file named.
TEST_F(SummaryViewTest, TheSummarySwitchOpensTheWindowAtTheStart)
{
    const QString path = writeImage(QStringLiteral("woche.hld"), week);
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid", path, "--summary"}));
    docview::MainFrame* frame = app.mainFrame();
    ASSERT_EQ(frame->companions().size(), 1);
    EXPECT_EQ(frame->companions().first()->windowTitle(), "woche.hld - Auswertung");
    EXPECT_EQ(frame->frames().size(), 2);
}

} // namespace
