// The answer side of the frame layer: a scripted line answers every read of every
// transaction with bytes from the input, in pieces of any size, with time-outs and failing
// system calls between, under either program's profile. Each transaction must end with
// exactly one final code, as its last report, with progress values of 0..100 before it.
#include "ScriptedLine.h"
#include "link/DeleteData.h"
#include "protocol/TerminalTime.h"
#include "records/DataImage.h"
#include "readout/core/RecordState.h"
#include "setup/core/SetupImage.h"
#include "setup/core/SetupTransactions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t select = data[0];
    hl::TransactionContext job((select & 0x80) ? hl::LinkProfile::Readout() : hl::LinkProfile::Setup());
    job.now = [] { return hl::LocalTime(2027, 3, 1, 10, 0, 0); };
    job.openLine = [&]() -> std::unique_ptr<hl::SerialLine> {
        return std::make_unique<hltest::ScriptedLine>(data + 1, size - 1);
    };

    hl::Transaction transaction = nullptr;
    switch (select % 6) {
    case 0:
        transaction = hlmini::ReadSetup;
        job.data = std::make_shared<hl::TransferArea>(hlmini::SetupImage::kSize, 0);
        break;
    case 1: {
        transaction = hlmini::WriteSetup;
        const hlmini::SetupImage image = hlmini::SetupImage::NewImage();
        job.data = std::make_shared<hl::TransferArea>(image.data(), image.data() + hlmini::SetupImage::kSize);
        break;
    }
    case 2:
        transaction = hlmini::ReadClock;
        job.data = std::make_shared<hl::TransferArea>(4, 0);
        break;
    case 3: {
        transaction = hlmini::SetClock;
        const auto bytes = hl::TerminalTimeBytes(hl::TimeToTerminalTime(hl::LocalTime(2027, 3, 1, 10, 0, 0)));
        job.data = std::make_shared<hl::TransferArea>(bytes.begin(), bytes.end());
        break;
    }
    case 5:
        transaction = hlminid::ReadRecordState;
        job.data = std::make_shared<hl::TransferArea>(records::DataImage::kMemorySize, 0);
        break;
    default:
        transaction = hl::DeleteData;
        break;
    }

    int finals = 0;
    bool reportAfterFinal = false;
    job.post = [&](int code, int value) {
        if (finals > 0)
            reportAfterFinal = true;
        if (hl::IsFinalCode(code))
            ++finals;
        else if (code == hl::TR_PROGRESS && (value < 0 || value > 100))
            std::abort();
        else if (code != hl::TR_PROGRESS && code != hl::TR_CLOCK_DEVIATES)
            std::abort();
    };
    transaction(job);
    if (finals != 1 || reportAfterFinal)
        std::abort();
    // What the state read left, whatever the answers were, is judged within its bytes (the
    // sanitizers watch the end pointer's use as an offset).
    if (transaction == hlminid::ReadRecordState) {
        static volatile bool sink;
        sink = hlminid::TerminalHoldsRecords(job.data->data()) ||
               hlminid::ReadoutHoldsTerminalData(records::DataImage(), job.data->data());
    }
    return 0;
}
