#pragma once
// A program's "--print-pdf OUT FILE" with FILE anything but a regular file (a pipe, a device, a
// folder, a socket): refused at once with exit 1 and a message, a pipe without waiting for a
// writer, and an older OUT left as it was. Shared by both programs' whole-process tests.
#include "FifoGuard.h"
#include "ProgramRun.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace hltest {

inline void ExpectPrintPdfReadsOnlyARegularFile(
    const ByteNamedFolder& folder, const std::function<ProgramResult(const std::vector<std::string>&)>& run)
{
    const QByteArray old = "the previous file\n";
    folder.write("alt.pdf", old);
    for (const SpecialFile& source : SpecialFiles(folder.path("nowhere/x"))) {
        SCOPED_TRACE(source.name);
        const std::string p = folder.path(std::string("in-") + source.name);
        if (!source.make(p))
            continue; // a device node only root can make
        std::optional<FifoGuard> guard;
        if (source.type == S_IFIFO)
            guard.emplace(p, 5);
        const ProgramResult r = run({"--print-pdf", folder.path("alt.pdf"), p});
        EXPECT_FALSE(guard && guard->needed()) << "waited for a writer";
        EXPECT_EQ(r.exitCode, 1) << Describe(r);
        const bool special = source.type == S_IFIFO || source.type == S_IFCHR || source.type == S_IFDIR;
        EXPECT_NE(r.err.find(special ? "keine gewöhnliche Datei" : "Die Datei "), std::string::npos) << r.err;
        EXPECT_EQ(folder.read("alt.pdf"), old);
    }
}

} // namespace hltest
