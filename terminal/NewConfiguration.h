#pragma once
// The configuration of a terminal that has never been set up: what a new setup document
// starts from and what the simulator's memory holds. Plain bytes and header-only, so that
// the simulator, which links nothing of Qt, shares it.
#include <cstdint>

namespace terminal {

// Writes the defaults into bytes 0..21 of a configuration block and leaves every other
// byte as it is (zero in a new block). `block` must hold at least 22 bytes.
inline void WriteNewConfiguration(std::uint8_t* block)
{
    block[0] = 0x0E;  // flags
    block[1] = 0xE8;  // prompt duration, 232 s
    block[6] = 0xE8;  // 1st interval 65000..65044 s: smallest, 16 bit
    block[7] = 0xFD;
    block[8] = 0x2C;  // and its span
    block[9] = 0x00;
    block[11] = 0xE8; // automatic switch-off, 65000 s
    block[12] = 0xFD;
    block[17] = 0x6B; // marker of a set-up block
    block[18] = 0x65;
    block[19] = 0x16; // key count + 2: 20 keys
    block[20] = 0xC0; // blink duration + 256: 42944 s
    block[21] = 0xA8;
}

} // namespace terminal
