#pragma once
// A page of the "Sollzeit" dialog for settings of the whole archive beyond the person's and
// the archive's own pages. A page reads its values when it is made; the dialog calls store()
// on OK, after the persons and the archive page were stored, in the order the pages were
// added. store() stores only what was changed; false with *error (in German, naming the
// field) refuses OK, and the dialog shows the page.
#include "archive/WorktimeBook.h"

#include <QWidget>

namespace archivewindow {

class SettingsPage : public QWidget {
public:
    using QWidget::QWidget;

    virtual bool store(archive::WorktimeBook& book, QString* error) = 0;
};

} // namespace archivewindow
