#include "docview/Application.h"

#include "base/AtomicFile.h"
#include "base/LocalTimeZone.h"
#include "docview/DocTemplate.h"
#include "docview/Document.h"
#include "docview/FocusKeeper.h"
#include "docview/MainFrame.h"
#include "docview/MessageBox.h"
#include "docview/RawArguments.h"
#include "docview/View.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>


namespace docview {

namespace {

// Loads a document through the template without a window. Null and `error` set on failure.
std::unique_ptr<Document> loadAlone(DocTemplate& docTemplate, const QString& file, QString* error)
{
    std::unique_ptr<Document> document(docTemplate.createDocument());
    if (!document) {
        *error = QStringLiteral("Das Dokument kann nicht angelegt werden.");
        return nullptr;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!document->loadFile(path, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("Unerwartetes Dateiformat.");
        return nullptr;
    }
    document->setFilePath(path);
    document->setTitle(QFileInfo(path).fileName());
    return document;
}

std::vector<View*> viewsOf(const std::vector<std::unique_ptr<View>>& owned)
{
    std::vector<View*> views;
    for (const auto& view : owned)
        views.push_back(view.get());
    return views;
}

} // namespace

std::vector<std::unique_ptr<View>> Application::createPrintViews(Document* document)
{
    std::vector<std::unique_ptr<View>> views;
    views.emplace_back(docTemplate_->createView(document));
    return views;
}

Application::Application(const QString& organisation, const QString& name, QObject* parent)
    : QObject(parent), organisation_(organisation), name_(name)
{
}

MainFrame* Application::mainFrame() const { return mainFrame_.data(); }

Application::~Application()
{
    delete mainFrame_.data();
    if (ownsMessageHook_)
        SetMessageHook({});
}

int Application::Main(int argc, char** argv, const std::function<std::unique_ptr<Application>()>& make,
                      const std::vector<CommandLineSwitch>& switches)
{
    // The help needs no display: answered before one is opened. Everything else on the
    // command line is judged after Qt has taken its own options.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return *AnswerUsage({QString::fromLocal8Bit(argv[0]), QString::fromLatin1(argv[i])}, switches);
    }
    // A file-size limit makes a save fail with a message instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    base::ReadLocalTimeZoneOnce();

    QApplication application(argc, argv);
    const std::unique_ptr<Application> app = make();
    if (!app->initInstance(argc, argv))
        return app->exitCode();
    return application.exec();
}

std::optional<int> Application::AnswerUsage(const QStringList& arguments, const std::vector<CommandLineSwitch>& switches)
{
    const QString program = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    CommandLineInfo info;
    QString error;
    if (!CommandLineInfo::Parse(arguments.mid(1), &info, &error, switches)) {
        std::fprintf(stderr, "%s: %s\n\n%s", qUtf8Printable(program), qUtf8Printable(error),
                     qUtf8Printable(CommandLineInfo::Usage(program, switches)));
        std::fflush(stderr);
        return 2;
    }
    if (info.action == CommandLineInfo::Action::Help) {
        std::fputs(qUtf8Printable(CommandLineInfo::Usage(program, switches)), stdout);
        std::fflush(stdout);
        return 0;
    }
    return std::nullopt;
}

void Application::LoadQtTranslation()
{
    static QTranslator* translator = nullptr;
    if (translator || !QCoreApplication::instance())
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void Application::installHeadlessMessages()
{
    // Without a display nobody could answer a box: the text goes to standard error and the
    // most cautious answer is taken. A hook already in place (a test's) stays.
    MessageHook previous = SetMessageHook([](const MessageRequest& request) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                     qUtf8Printable(request.text));
        std::fflush(stderr);
        if (request.buttons & QMessageBox::Cancel)
            return QMessageBox::Cancel;
        if (request.buttons & QMessageBox::No)
            return QMessageBox::No;
        return QMessageBox::Ok;
    });
    if (previous)
        SetMessageHook(std::move(previous));
    else
        ownsMessageHook_ = true;
}

bool Application::initInstance(const QStringList& arguments)
{
    QCoreApplication::setOrganizationName(organisation_);
    QCoreApplication::setApplicationName(name_);
    LoadQtTranslation();
    FocusKeeper::Install();
    // German formats too, whatever the user's locale: the texts Qt takes from the locale
    // (file types in the file dialog, paper names) then match Qt's German translation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        installHeadlessMessages();

    // A name that is no text was refused before Qt saw it: nothing is opened or printed.
    if (!argumentError_.isEmpty()) {
        ShowMessage(nullptr, argumentError_, MessageIcon::Exclamation);
        exitCode_ = 2;
        return false;
    }
    if (const std::optional<int> code = AnswerUsage(arguments, switches_)) {
        exitCode_ = *code;
        return false;
    }
    QString error;
    CommandLineInfo::Parse(arguments.mid(1), &commandLine_, &error, switches_);

    docTemplate_ = createDocTemplate();

    switch (commandLine_.action) {
    case CommandLineInfo::Action::PrintPdf:
        exitCode_ = printToPdf(commandLine_.file, commandLine_.pdfOut, &error) ? 0 : 1;
        break;
    case CommandLineInfo::Action::Print:
        exitCode_ = printToPrinter(commandLine_.file, QString(), &error) ? 0 : 1;
        break;
    case CommandLineInfo::Action::PrintTo:
        exitCode_ = printToPrinter(commandLine_.file, commandLine_.printer, &error) ? 0 : 1;
        break;
    case CommandLineInfo::Action::New:
    case CommandLineInfo::Action::Open:
    case CommandLineInfo::Action::Help: // answered above
        break;
    }
    if (commandLine_.endsAfterStart()) {
        if (exitCode_ != 0)
            ShowMessage(nullptr, error, MessageIcon::Exclamation);
        return false;
    }

    mainFrame_ = createMainFrame(*docTemplate_);
    if (!mainFrame_) {
        exitCode_ = 1;
        return false;
    }
    const bool opened = commandLine_.action == CommandLineInfo::Action::Open
                            ? mainFrame_->openDocument(commandLine_.file) != nullptr
                            : mainFrame_->newDocument() != nullptr;
    if (!opened) {
        // The reason has been shown; the program ends as it would after "Beenden".
        mainFrame_->close();
        delete mainFrame_.data();
        exitCode_ = 1;
        return false;
    }
    mainFrame_->show();
    onStarted();
    return true;
}

bool Application::initInstance(int argc, char** argv)
{
    QStringList arguments;
    if (!RawArguments::Decode(argc, argv, &arguments, &argumentError_))
        arguments.clear();
    arguments.prepend(argc > 0 ? QFile::decodeName(argv[0]) : name_);
    return initInstance(arguments);
}

bool Application::printToPdf(const QString& file, const QString& pdf, QString* error)
{
    std::unique_ptr<Document> document = loadAlone(*docTemplate_, file, error);
    if (!document)
        return false;
    const std::vector<std::unique_ptr<View>> views = createPrintViews(document.get());

    // The printer reports no write errors, so the PDF is drawn into memory first and
    // checked to be whole; only then is it written beside the target and renamed over it,
    // every write checked, so a failure keeps an older file.
    const QString cannotWrite = QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(pdf));
    const int memory = ::memfd_create("pdf", MFD_CLOEXEC);
    if (memory < 0) {
        *error = cannotWrite;
        return false;
    }
    QByteArray bytes;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory));
        printer.setDocName(document->title());
        printer.setCreator(QCoreApplication::applicationName());
        const bool printed = View::PrintViews(printer, viewsOf(views));
        printer.setOutputFileName(QString()); // the printer closes its file
        QFile drawn;
        if (printed && ::lseek(memory, 0, SEEK_SET) == 0 && drawn.open(memory, QIODevice::ReadOnly))
            bytes = drawn.readAll();
    }
    ::close(memory);
    // A PDF that was cut off (memory limit, file-size limit) lacks its end marker.
    if (!bytes.trimmed().endsWith("%%EOF")) {
        *error = cannotWrite;
        return false;
    }
    QString reason;
    if (!base::AtomicFile::Write(pdf, bytes, &reason)) {
        *error = cannotWrite + QLatin1Char(' ') + reason;
        return false;
    }
    return true;
}

bool Application::printToPrinter(const QString& file, const QString& printerName, QString* error)
{
    std::unique_ptr<Document> document = loadAlone(*docTemplate_, file, error);
    if (!document)
        return false;
    const std::vector<std::unique_ptr<View>> views = createPrintViews(document.get());
    QPrinter printer(QPrinter::HighResolution);
    if (printerName.isEmpty()) {
        if (QPrinterInfo::defaultPrinter().isNull()) {
            *error = QStringLiteral("Es ist kein Standarddrucker eingerichtet.");
            return false;
        }
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    } else {
        if (QPrinterInfo::printerInfo(printerName).isNull()) {
            *error = QStringLiteral("Der Drucker %1 ist nicht vorhanden.").arg(printerName);
            return false;
        }
        printer.setPrinterName(printerName);
    }
    printer.setDocName(document->title());
    if (!View::PrintViews(printer, viewsOf(views))) {
        *error = QStringLiteral("Das Dokument konnte nicht gedruckt werden.");
        return false;
    }
    return true;
}

} // namespace docview
