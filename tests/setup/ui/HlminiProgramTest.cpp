// hlmini as a whole process, headless: --print-pdf into places that are no regular file and
// under a file-size limit, and command lines with names that are no valid text.
// The program under test is the built hlmini, or the one named by $HL_HLMINI.
#include "ProgramRun.h"

#include "setup/core/SetupImage.h"

#include <QByteArray>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using hltest::ProgramOptions;
using hltest::ProgramResult;

const QByteArray kOldContent = "the previous file\n";

std::string hlminiPath()
{
    const char* other = std::getenv("HL_HLMINI");
    return other ? other : HL_HLMINI;
}

std::string describe(const ProgramResult& r)
{
    return "exit " + std::to_string(r.exitCode) + " signal " + std::to_string(r.signal) + " err \"" + r.err + "\"";
}

class HlminiProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const hlmini::SetupImage image = hlmini::SetupImage::NewImage();
        writeFile("setup.hlm", QByteArray(reinterpret_cast<const char*>(image.data()), hlmini::SetupImage::kSize));
    }

    ProgramResult hlmini(const std::vector<std::string>& args, long fileSizeLimit = -1)
    {
        ProgramOptions o;
        o.env = {"HOME=" + dir_.path().toStdString(), "XDG_CONFIG_HOME=" + path("config"),
                 "QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8", "TZ=Europe/Berlin"};
        o.fileSizeLimit = fileSizeLimit;
        return hltest::RunProgram(hlminiPath(), args, o);
    }

    // Names are bytes, as the program gets them.
    std::string path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
    void writeFile(const std::string& name, const QByteArray& bytes) const
    {
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        ASSERT_EQ(std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), f),
                  static_cast<std::size_t>(bytes.size()));
        ASSERT_EQ(std::fclose(f), 0);
    }
    QByteArray readFile(const std::string& name) const
    {
        std::FILE* f = std::fopen(path(name).c_str(), "rb");
        if (!f)
            return "<missing>";
        QByteArray bytes;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, static_cast<qsizetype>(n));
        std::fclose(f);
        return bytes;
    }
    QStringList hiddenFiles() const
    {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QRegularExpression("^\\."));
    }

    QTemporaryDir dir_;
};

TEST_F(HlminiProgramTest, PrintPdfReplacesOnlyARegularFile)
{
    struct Target {
        const char* name;
        std::function<bool(const std::string&)> make;
        mode_t type; // what must still be there afterwards; 0: nothing
    };
    const Target targets[] = {
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, S_IFIFO},
        {"character device",
         [](const std::string& p) { return ::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         S_IFCHR},
        {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0777) == 0; }, S_IFDIR},
        {"link to nothing", [this](const std::string& p) { return ::symlink(path("nowhere/x.pdf").c_str(), p.c_str()) == 0; }, 0},
    };
    for (const Target& target : targets) {
        const std::string p = path(std::string("out-") + target.name);
        if (!target.make(p)) {
            ADD_FAILURE() << "cannot make a " << target.name;
            continue;
        }
        const ProgramResult r = hlmini({"--print-pdf", p, path("setup.hlm")});
        EXPECT_EQ(r.exitCode, 1) << target.name << ": " << describe(r);
        EXPECT_NE(r.err.find("kann nicht geschrieben werden"), std::string::npos) << target.name << ": " << r.err;
        struct stat st {};
        if (target.type) {
            ASSERT_EQ(::lstat(p.c_str(), &st), 0) << target.name;
            EXPECT_EQ(st.st_mode & S_IFMT, target.type) << target.name;
        } else {
            EXPECT_NE(::stat(p.c_str(), &st), 0) << target.name << ": the link's target was made";
        }
        EXPECT_EQ(hiddenFiles(), QStringList()) << target.name;
    }

    // An existing regular file is replaced by a whole PDF.
    writeFile("old.pdf", kOldContent);
    const ProgramResult r = hlmini({"--print-pdf", path("old.pdf"), path("setup.hlm")});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    const QByteArray pdf = readFile("old.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

TEST_F(HlminiProgramTest, PrintPdfUnderAFileSizeLimitFailsAndKeepsThePreviousFile)
{
    writeFile("old.pdf", kOldContent);
    // Below the PDF's size, above the message on standard error.
    const ProgramResult r = hlmini({"--print-pdf", path("old.pdf"), path("setup.hlm")}, 2000);
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_NE(r.err.find("kann nicht geschrieben werden"), std::string::npos) << r.err;
    EXPECT_EQ(readFile("old.pdf"), kOldContent);
    EXPECT_EQ(hiddenFiles(), QStringList());
}

TEST_F(HlminiProgramTest, NamesThatAreNoTextAreRefusedUntouched)
{
    // "\xfc" is a Windows-1252 u-umlaut; the name with the replacement character in its
    // place belongs to an unrelated file.
    writeFile("\xef\xbf\xbd.pdf", kOldContent);
    writeFile("\xef\xbf\xbd.hlm", kOldContent);
    writeFile("\xfc.hlm", readFile("setup.hlm"));
    const std::vector<std::string> commandLines[] = {
        {"--print-pdf", path("\xfc.pdf"), path("setup.hlm")},
        {"--print-pdf", path("out.pdf"), path("\xfc.hlm")},
        {"/p", path("\xfc.hlm")},
        {path("\xfc.hlm")},
    };
    for (const auto& args : commandLines) {
        const ProgramResult r = hlmini(args);
        EXPECT_EQ(r.exitCode, 2) << args.front() << ": " << describe(r);
        EXPECT_NE(r.err.find("\\xfc"), std::string::npos) << args.front() << ": " << r.err;
    }
    EXPECT_EQ(readFile("\xef\xbf\xbd.pdf"), kOldContent);
    EXPECT_EQ(readFile("\xef\xbf\xbd.hlm"), kOldContent);
    EXPECT_EQ(readFile("\xfc.pdf"), "<missing>");
    EXPECT_EQ(readFile("out.pdf"), "<missing>");
    ::unlink(path("\xfc.hlm").c_str()); // Qt's clean-up cannot name it
}

} // namespace
