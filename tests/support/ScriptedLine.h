#pragma once
// A serial line whose answers come from a script instead of a terminal, so a transaction's
// behaviour on any sequence of answers, time-outs and failing calls runs without a port and
// without waiting for real time-outs.
#include "link/SerialLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace hltest {

// Before each read one control byte: 0xFF fails the call, otherwise its value modulo
// (count + 1) is how many of the following script bytes the read returns (0: a time-out).
// An exhausted script times out on every read at once; every write succeeds. The script
// must outlive the line. A failed call leaves `failWith` as the line's system error.
class ScriptedLine final : public hl::SerialLine {
public:
    ScriptedLine(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    hl::TransferCode write(const std::uint8_t*, int count) override
    {
        return count >= 0 ? hl::TR_DONE : hl::TR_LINE_ERROR;
    }

    hl::TransferCode read(std::uint8_t* bytes, int count, int* got) override
    {
        if (count < 0)
            std::abort();
        *got = 0;
        if (at_ >= size_)
            return hl::TR_DONE;
        const std::uint8_t control = data_[at_++];
        if (control == 0xFF) {
            failed_ = true;
            return hl::TR_LINE_ERROR;
        }
        const std::size_t wanted = control % (static_cast<unsigned>(count) + 1);
        const std::size_t n = std::min(wanted, size_ - at_);
        std::copy(data_ + at_, data_ + at_ + n, bytes);
        at_ += n;
        *got = static_cast<int>(n);
        return hl::TR_DONE;
    }

    int systemError() const override { return failed_ ? failWith : 0; }

    int failWith = 0;

private:
    bool failed_ = false;
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A line with no terminal behind it: every byte goes out, nothing ever comes back.
inline std::unique_ptr<hl::SerialLine> OpenSilentLine()
{
    return std::make_unique<ScriptedLine>(nullptr, 0);
}

} // namespace hltest
