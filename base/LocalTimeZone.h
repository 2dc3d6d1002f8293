#pragma once
// The C library's local time zone, read once per process.
//
// Without TZ in the environment, glibc stats /etc/localtime on every mktime() and
// localtime() to see whether the file changed: a system call per conversion. Summing a year
// of archive rows converts each row's start and end several times, and spent most of its
// time there. With TZ set to ":/etc/localtime" (the same zone, which Qt also reads as the
// system zone) the file is read once. A program started with TZ keeps its TZ.
//
// Call at the start of main(), before any thread runs: it changes the environment.
namespace base {

void ReadLocalTimeZoneOnce();

} // namespace base
