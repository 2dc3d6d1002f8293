// hlmini as a whole process, headless: --print-pdf into places that are no regular file and
// under a file-size limit, and command lines with names that are no valid text.
// The program under test is the built hlmini, or the one named by $HL_HLMINI.
#include "ProgramRun.h"
#include "SpecialFileRefusal.h"

#include "setup/core/SetupImage.h"

#include <QByteArray>


namespace {

using hltest::ProgramOptions;
using hltest::ProgramResult;

const QByteArray kOldContent = "the previous file\n";

std::string hlminiPath()
{
    const char* other = std::getenv("HL_HLMINI");
    return other ? other : HL_HLMINI;
}

class HlminiProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const hlmini::SetupImage image = hlmini::SetupImage::NewImage();
        writeFile("setup.hlm", QByteArray(reinterpret_cast<const char*>(image.data()), hlmini::SetupImage::kSize));
    }

    ProgramResult hlmini(const std::vector<std::string>& args, long fileSizeLimit = -1)
    {
        ProgramOptions o = hltest::HeadlessProgram(folder_);
        o.fileSizeLimit = fileSizeLimit;
        return hltest::RunProgram(hlminiPath(), args, o);
    }

    std::string path(const std::string& name) const { return folder_.path(name); }
    void writeFile(const std::string& name, const QByteArray& bytes) const { folder_.write(name, bytes); }
    QByteArray readFile(const std::string& name) const { return folder_.read(name); }
    QStringList hiddenFiles() const { return folder_.hiddenFiles(); }

    hltest::ByteNamedFolder folder_;
};

TEST_F(HlminiProgramTest, PrintPdfReplacesOnlyARegularFile)
{
    for (const hltest::SpecialFile& target : hltest::SpecialFiles(path("nowhere/x.pdf"))) {
        const std::string p = path(std::string("out-") + target.name);
        if (!target.make(p)) {
            ADD_FAILURE() << "cannot make a " << target.name;
            continue;
        }
        const ProgramResult r = hlmini({"--print-pdf", p, path("setup.hlm")});
        EXPECT_EQ(r.exitCode, 1) << target.name << ": " << hltest::Describe(r);
        EXPECT_NE(r.err.find("kann nicht geschrieben werden"), std::string::npos) << target.name << ": " << r.err;
        hltest::ExpectUntouched(target, p);
        EXPECT_EQ(hiddenFiles(), QStringList()) << target.name;
    }

    // An existing regular file is replaced by a whole PDF.
    writeFile("old.pdf", kOldContent);
    const ProgramResult r = hlmini({"--print-pdf", path("old.pdf"), path("setup.hlm")});
    EXPECT_EQ(r.exitCode, 0) << hltest::Describe(r);
    const QByteArray pdf = readFile("old.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

// Only a regular file is printed: a pipe, a device, a folder or a socket in its place is
// refused at once with a message (a pipe without waiting for a writer), and an older PDF stays.
TEST_F(HlminiProgramTest, PrintPdfReadsOnlyARegularFile)
{
    hltest::ExpectPrintPdfReadsOnlyARegularFile(folder_, [&](const std::vector<std::string>& args) { return hlmini(args); });
}

TEST_F(HlminiProgramTest, PrintPdfUnderAFileSizeLimitFailsAndKeepsThePreviousFile)
{
    writeFile("old.pdf", kOldContent);
    // Below the PDF's size, above the message on standard error.
    const ProgramResult r = hlmini({"--print-pdf", path("old.pdf"), path("setup.hlm")}, 2000);
    EXPECT_EQ(r.exitCode, 1) << hltest::Describe(r);
    EXPECT_NE(r.err.find("kann nicht geschrieben werden"), std::string::npos) << r.err;
    EXPECT_EQ(readFile("old.pdf"), kOldContent);
    EXPECT_EQ(hiddenFiles(), QStringList());
}

TEST_F(HlminiProgramTest, PrintPdfOnAFullDiskFailsAndKeepsThePreviousFile)
{
    hltest::FullDisk disk(path("full"), kOldContent);
    if (!disk.ok())
        GTEST_SKIP() << "needs root to mount a small file system";
    const ProgramResult r = hlmini({"--print-pdf", disk.path("old"), path("setup.hlm")});
    EXPECT_EQ(r.exitCode, 1) << hltest::Describe(r);
    EXPECT_NE(r.err.find("kann nicht geschrieben werden"), std::string::npos) << r.err;
    EXPECT_EQ(disk.read("old"), kOldContent);
    EXPECT_EQ(disk.files(), (QStringList{"filler", "filler2", "old"}));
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
        EXPECT_EQ(r.exitCode, 2) << args.front() << ": " << hltest::Describe(r);
        EXPECT_NE(r.err.find("\\xfc"), std::string::npos) << args.front() << ": " << r.err;
    }
    EXPECT_EQ(readFile("\xef\xbf\xbd.pdf"), kOldContent);
    EXPECT_EQ(readFile("\xef\xbf\xbd.hlm"), kOldContent);
    EXPECT_EQ(readFile("\xfc.pdf"), "<missing>");
    EXPECT_EQ(readFile("out.pdf"), "<missing>");
    ::unlink(path("\xfc.hlm").c_str()); // Qt's clean-up cannot name it
}

} // namespace
