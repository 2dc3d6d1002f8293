#pragma once
// The simulated terminal's memory, 0x6000..0x7FFF, as a plain byte array: its defaults and
// how it is loaded from the files of the two PC programs.
#include <array>
#include <cstdint>
#include <string>

namespace hlsim {

using Memory = std::array<std::uint8_t, 8192>;

// A freshly set-up terminal: the new-setup defaults in bytes 0..21 (flags 0E, prompt E8,
// 6-7 E8 FD, 8-9 2C 00, 11-12 E8 FD, marker 6B 65, 19 = 16, 20-21 C0 A8), the end pointer
// 5A 61 at offsets 33-34 (no records), everything else zero.
Memory DefaultMemory();

// Reads a memory image by its size: exactly 8192 bytes is a raw dump; 59492 bytes (a readout
// document) gives its first 8192 bytes; 562 bytes (a setup document) gives its first 512
// bytes and zero after them (the end pointer is whatever the file holds). Any other size,
// or a file that cannot be read, returns false with a clear message in `error` and leaves
// `memory` untouched.
bool LoadMemoryFile(const std::string& path, Memory* memory, std::string* error);

} // namespace hlsim
