#pragma once
// Start-up of a document/view program: its name for settings and message boxes, Qt's
// German texts, the command line (open, print, PDF), the main window and the first document.
// A program derives from it and supplies its document template and main window.
#include "docview/CommandLineInfo.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace docview {

class DocTemplate;
class Document;
class MainFrame;
class View;

class Application : public QObject {
    Q_OBJECT
public:
    // `name` is the application's name: the caption of every message box and the settings'
    // key below `organisation`, which the program hands over so that it is spelt in one place.
    Application(const QString& organisation, const QString& name, QObject* parent = nullptr);
    ~Application() override;

    // Runs the start-up with the whole argument list (the program's own name first, as
    // QCoreApplication::arguments() has it). Returns true when the program goes on into
    // its event loop; false when it is to end at once with exitCode(), after a command
    // line that printed and ended, or after a failure (already reported to the user).
    bool initInstance(const QStringList& arguments);
    // The same from main()'s argv, bytes as the system passes them: an argument that is no
    // valid text (a file name with a Windows-1252 byte) is refused with a message and exit
    // code 2 before anything is opened or written.
    bool initInstance(int argc, char** argv);
    int exitCode() const { return exitCode_; }

    const CommandLineInfo& commandLine() const { return commandLine_; }
    MainFrame* mainFrame() const;
    DocTemplate* docTemplate() const { return docTemplate_.get(); }

    // A program's main(): answers --help before a display is opened, makes the Qt
    // application, then the program's application object with `make`, runs its start-up and
    // the event loop. Returns the process's exit code.
    // `switches` are the program's own command-line switches, the same that its application
    // object hands to setCommandLineSwitches(); --help lists them before that object exists.
    static int Main(int argc, char** argv, const std::function<std::unique_ptr<Application>()>& make,
                    const std::vector<CommandLineSwitch>& switches = {});

    // For -h/--help prints the usage on standard output and returns 0; for a command line
    // that makes no sense prints why and the usage on standard error and returns 2; for
    // any other returns nothing. Needs no application object, so main() can answer these
    // before it opens a display.
    static std::optional<int> AnswerUsage(const QStringList& arguments,
                                          const std::vector<CommandLineSwitch>& switches = {});

    // Installs Qt's own German translation (buttons, file and print dialogs). Once per process.
    static void LoadQtTranslation();

    // Draws the pages of the document in `file` into the PDF file `pdf` through the
    // view's drawing routine. On failure returns false, sets `error` and leaves any
    // previous `pdf` as it was.
    bool printToPdf(const QString& file, const QString& pdf, QString* error);

protected:
    virtual std::unique_ptr<DocTemplate> createDocTemplate() = 0;
    // The main window; null when it cannot be made (the program then ends silently).
    virtual MainFrame* createMainFrame(DocTemplate& docTemplate) = 0;
    // After the main window has been shown with its first document.
    virtual void onStarted() {}

    // The switches of the program's own that its command line takes; before initInstance().
    void setCommandLineSwitches(std::vector<CommandLineSwitch> switches) { switches_ = std::move(switches); }

    // The views whose pages print, one block after the other, when the command line prints
    // `document` (/p, /pt, --print-pdf). By default the template's one view.
    virtual std::vector<std::unique_ptr<View>> createPrintViews(Document* document);

private:
    bool printToPrinter(const QString& file, const QString& printerName, QString* error);
    void installHeadlessMessages();

    QString organisation_;
    QString name_;
    QString argumentError_;
    CommandLineInfo commandLine_;
    std::vector<CommandLineSwitch> switches_;
    std::unique_ptr<DocTemplate> docTemplate_;
    QPointer<MainFrame> mainFrame_;
    int exitCode_ = 0;
    bool ownsMessageHook_ = false;
};

} // namespace docview
