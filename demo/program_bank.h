#pragma once

#include <cstddef>
#include <cstdint>

// The demo program (demo/program.s), assembled at build time: the whole 16 KB PRG bank, with
// the palette, the test level number and the level data region left zero for the ROM's own.
constexpr std::size_t kDemoProgramBankSize = 0x4000;
extern const uint8_t kDemoProgramBank[kDemoProgramBankSize];
