#pragma once
// The process's standard error sent nowhere while it lives: libxlsxwriter prints its own
// English lines there ("[ERROR] workbook_close(): ...") before it returns the error that the
// workbook then reports in German. Only one at a time (a lock); output of other threads in
// that moment is lost too, which is why it is held only around the library's calls.
#include <mutex>

namespace spreadsheet {

class StandardErrorSilence {
public:
    StandardErrorSilence();
    ~StandardErrorSilence();
    StandardErrorSilence(const StandardErrorSilence&) = delete;
    StandardErrorSilence& operator=(const StandardErrorSilence&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
    int saved_ = -1; // the standard error before, -1 when it could not be put aside
};

} // namespace spreadsheet
