#pragma once
// The setup program's own result texts, shared by its windows and by hlctl.
#include <QString>

#include <ctime>

namespace hlmini {

// The warning of a setup write whose terminal clock is more than 300 s off the PC's.
QString ClockDeviatesText();
// Why a setup write was refused: the terminal still holds recorded data.
QString NotEmptyText();
// After a successful set-clock.
QString ClockSetText();
// Why a clock setting was refused: the calendar has no such day (30.02., 31.04., ...).
QString NoSuchDateText(int day, int month, int year);
// "aktuelle Uhrzeit Horalux mini: " and the clock as DD.MM.YYYY HH:MM,SS.
QString ClockReadText(std::time_t clock);

} // namespace hlmini
