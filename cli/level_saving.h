#pragma once

// Saving a ROM's levels as the editor saves them; every mirk command that changes levels ends here.

#include <memory>
#include <string>

#include "cli/loaded_rom.h"
#include "rom/rom_save.h"

// Takes the ROM's lock for the rest of the command, before the ROM is read: another program that
// writes it in the meantime would otherwise lose its change, or this one. Returns kExitOk (also
// when there is no file to lock: reading it says why), or kExitFailure after saying that another
// program is writing the ROM.
int LockRomForSave(const std::string& romPath, bool backup, std::unique_ptr<RomSave>* save);

// The count and its size check, the second encoding and its check, that the file opens for
// writing and holds the region, a backup of the ROM unless told not to, then only the bytes the
// stream needs, in place at the level data region's start. The test level number byte is left
// alone. Returns kExitOk, or kExitFailure after saying why nothing (or not all) was written.
int SaveLevels(RomSave& save, LoadedRom* rom);
