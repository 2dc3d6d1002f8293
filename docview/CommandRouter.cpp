/*
 * Maps command ids to Qt actions on the owner window. Each triggered command goes first to the
 * active view if it handles the id, otherwise to a registered handler. Actions are made on first
 * need from the command table. updateEnabled sets every made action's enabled state by the same
 * rule that dispatch follows.
 */
#include "docview/CommandRouter.h"

#include "docview/ToolIcons.h"
#include "docview/View.h"

#include <QAction>
#include <QWidget>

namespace docview {

CommandRouter::CommandRouter(QWidget* owner, const std::vector<Command>& commands,
                             std::function<View*()> activeView, std::function<void(int)> trigger)
    : owner_(owner), activeView_(std::move(activeView)), trigger_(std::move(trigger))
{
    // A later table entry with the same id replaces an earlier one.
    for (const Command& command : commands)
        commands_[command.id] = command;
}

Command CommandRouter::command(int id) const
{
    const auto it = commands_.find(id);
    // An id missing from the table gives a command with empty text and prompt, so its action has
    // no label.
    return it == commands_.end() ? Command{id, QString(), QString()} : it->second;
}

QAction* CommandRouter::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* CommandRouter::ensureAction(int id)
{
    if (QAction* existing = action(id))
        return existing;
    const Command definition = command(id);
    auto* a = new QAction(definition.text, owner_);
    a->setData(id);
    a->setStatusTip(definition.statusText());
    const QString tip = definition.toolTip();
    if (!tip.isEmpty())
        a->setToolTip(tip);
    const QIcon icon = ToolIcons::ForCommand(id);
    if (!icon.isNull())
        a->setIcon(icon);
    a->setIconVisibleInMenu(false);
    // Triggering goes through the callback given at construction, not straight to dispatch.
    QObject::connect(a, &QAction::triggered, owner_, [this, id] { trigger_(id); });
    owner_->addAction(a); // its keys work wherever the window has the focus
    actions_[id] = a;
    return a;
}

void CommandRouter::setHandler(int id, std::function<void()> handler, std::function<bool()> enabled)
{
    // Replaces any earlier handler for the id. An empty `enabled` function means the command is
    // always enabled.
    handlers_[id] = Handler{std::move(handler), std::move(enabled)};
    ensureAction(id);
}

bool CommandRouter::isEnabled(int id) const
{
    // An active view that handles the id takes precedence, and the command counts as enabled
    // whatever the registered handler says.
    if (View* view = activeView_(); view && view->handlesCommand(id))
        return true;
    const auto it = handlers_.find(id);
    if (it == handlers_.end())
        return false;
    return !it->second.enabled || it->second.enabled();
}

void CommandRouter::dispatch(int id)
{
    if (View* view = activeView_(); view && view->handlesCommand(id)) {
        view->runCommand(id);
        return;
    }
    const auto it = handlers_.find(id);
    if (it == handlers_.end())
        return;
    // The handler may close the window and this router with it; keep a copy alive while it runs.
    const std::function<void()> run = it->second.run;
    run();
}

void CommandRouter::updateEnabled()
{
    // Only ids that already have an action are updated; commands never registered or shown get
    // none.
    for (auto& [id, a] : actions_)
        a->setEnabled(isEnabled(id));
}

} // namespace docview
