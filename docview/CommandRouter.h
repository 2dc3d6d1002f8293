#pragma once
// The commands of a main window: one action per command, made when a menu, the toolbar, an
// accelerator or a handler first names it, and the handlers of the window itself.
//
// A command goes to the active view when that view handles it, otherwise to the window's
// own handler. A command that nobody handles is disabled and its keys do nothing.
#include "docview/Command.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QWidget;

namespace docview {

class View;

class CommandRouter {
public:
    // `owner` takes the actions (their keys work wherever it has the focus); `activeView`
    // names the view that is asked first (may return null); `trigger` runs a command when
    // its action is triggered.
    CommandRouter(QWidget* owner, const std::vector<Command>& commands, std::function<View*()> activeView,
                  std::function<void(int)> trigger);

    // The command's definition; one with only the id when the tables do not name it.
    Command command(int id) const;
    // The command's action, or null when none has been made.
    QAction* action(int id) const;
    // The command's action, made now when there is none yet.
    QAction* ensureAction(int id);

    // A handler of the window; `enabled` (optional) tells when it can run.
    void setHandler(int id, std::function<void()> handler, std::function<bool()> enabled = {});
    bool isEnabled(int id) const;
    // Runs the command at the view or the handler, whether enabled or not: the caller asks
    // first. The view or the window may be gone when it returns.
    void dispatch(int id);
    // Sets every action's enabled state.
    void updateEnabled();

private:
    struct Handler {
        std::function<void()> run;
        std::function<bool()> enabled;
    };

    QWidget* owner_;
    std::function<View*()> activeView_;
    std::function<void(int)> trigger_;
    std::map<int, Command> commands_;
    std::map<int, QAction*> actions_;
    std::map<int, Handler> handlers_;
};

} // namespace docview
