#include "setup/ui/CEditKonf.h"

#include "setup/core/CHLminiDoc.h"
#include "setup/ui/CEditBest.h"
#include "setup/ui/CEditFTast.h"
#include "setup/ui/CEditGrund.h"
#include "setup/ui/CEditID.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace hlmini {

CEditKonf::CEditKonf(const SetupEditValues& values, QWidget* parent)
    : docview::Dialog(parent), values_(values)
{
    setWindowTitle(QStringLiteral("SetUp Editieren"));

    ident_ = new CEditID(values_, this);
    keys_ = new CEditFTast(values_, this);
    basic_ = new CEditGrund(values_, this);
    prompt_ = new CEditBest(values_, this);

    tabs_ = new QTabWidget(this);
    for (QWidget* page : {static_cast<QWidget*>(ident_), static_cast<QWidget*>(keys_),
                          static_cast<QWidget*>(basic_), static_cast<QWidget*>(prompt_)})
        tabs_->addTab(page, page->windowTitle());
    tabs_->setCurrentIndex(IdentPage);
    connect(tabs_, &QTabWidget::currentChanged, this, &CEditKonf::tabChanged);

    // As shortcuts, so that they come first: an editor opened over a document window would
    // otherwise lose Ctrl+Tab to the main window, which switches its document windows with it.
    const struct {
        std::initializer_list<QKeySequence> keys;
        int step;
    } pageKeys[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1},
        {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         -1},
    };
    for (const auto& pageKey : pageKeys) {
        auto* action = new QAction(this);
        action->setShortcuts(QList<QKeySequence>(pageKey.keys));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, step = pageKey.step] { stepPage(step); });
        addAction(action);
    }

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    // No page ever reports a pending change, so there is never anything to apply.
    apply_ = new QPushButton(QStringLiteral("Übernehmen"), this);
    apply_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &CEditKonf::accept);
    connect(cancel_, &QPushButton::clicked, this, &CEditKonf::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CEditKonf::~CEditKonf() = default;

bool CEditKonf::EditDocument(CHLminiDoc& doc, QWidget* parent)
{
    CEditKonf sheet(LoadEditValues(doc.image()), parent);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    return StoreIntoDocument(doc, sheet.values());
}

bool CEditKonf::StoreIntoDocument(CHLminiDoc& doc, const SetupEditValues& values)
{
    if (!StoreEditValues(doc.image(), values))
        return false;
    doc.updateAllViews();
    doc.setModifiedFlag(true);
    return true;
}

QWidget* CEditKonf::page(int index) const
{
    return tabs_->widget(index);
}

bool CEditKonf::setCurrentPage(int index)
{
    tabs_->setCurrentIndex(index);
    return current_ == index;
}

void CEditKonf::tabChanged(int index)
{
    if (index == current_ || index < 0)
        return;
    // The tab has already moved: go back to the page being left for its data exchange,
    // so that a refusal is shown over that page and leaves it current.
    {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(current_);
    }
    if (!leavePage(current_))
        return;
    {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(index);
    }
    current_ = index;
    enterPage(index);
}

bool CEditKonf::leavePage(int index)
{
    switch (index) {
    case IdentPage: return ident_->exchange(true);
    case KeysPage: return keys_->exchange(true);
    case BasicPage: return basic_->exchange(true);
    case PromptPage: return prompt_->exchange(true);
    default: return true;
    }
}

void CEditKonf::enterPage(int index)
{
    // A page shows its values afresh each time it becomes current.
    switch (index) {
    case IdentPage: ident_->exchange(false); break;
    case KeysPage: keys_->exchange(false); keys_->UpdateControls(); break;
    case BasicPage: basic_->exchange(false); break;
    case PromptPage: prompt_->exchange(false); prompt_->UpdateControls(); break;
    default: break;
    }
    // A click on a tab leaves the focus on the tabs; otherwise the page opens on its first
    // control, so that typing replaces what stands there.
    if (!tabs_->tabBar()->hasFocus())
        docview::FocusFirstControl(tabs_->widget(index));
}

void CEditKonf::stepPage(int step)
{
    const int count = tabs_->count();
    setCurrentPage((current_ + step + count) % count);
}

void CEditKonf::accept()
{
    // Pages left earlier have passed their exchange already; pages never shown hand back
    // the values they were given.
    if (!leavePage(current_))
        return;
    QDialog::accept();
}

} // namespace hlmini
