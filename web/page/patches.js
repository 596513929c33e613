// Patches: one opened is applied in memory first, so that its changes can be seen before the
// patched ROM is downloaded; a patch is made from the open ROM and another.

import { baseName, downloadBytes, readFileBytes } from "./files.js";

export class Patches {
  constructor(page) {
    this.page = page;
    this.patched = null;  // { image, name, rom } of the patch last opened
  }

  // The open ROM with the patch applied: its changes listed, Apply then downloads it.
  async open(file) {
    const rom = this.page.rom;
    const patched = rom.applyPatch(await readFileBytes(file));
    this.forget();
    const name = `${baseName(this.page.romName)}-${baseName(file.name)}.nes`;
    // Read with the offsets of its own layout, as mirk diff reads it.
    const patchedRom = this.page.core.layoutOf(patched) >= 0 ? this.page.core.open(patched, -1)
                                                             : this.page.openLikeRom(patched);
    const json = rom.diffTo(patchedRom, "json");
    this.patched = { image: patched, name, rom: patchedRom, json, text: rom.diffTo(patchedRom, "text"),
                     diff: JSON.parse(json) };
    return this.patched;
  }

  // The cells that differ on a level, [x, y] each; none when no patch is open.
  changedCells(level) {
    const change = this.patched?.diff.levels.find((entry) => entry.level === level + 1);
    return change ? change.cells.map((cell) => [cell.x, cell.y]) : [];
  }

  changedLevels() {
    return new Set(this.patched ? this.patched.diff.levels.map((entry) => entry.level - 1) : []);
  }

  apply() {
    if (this.patched) downloadBytes(this.patched.image, this.patched.name);
  }

  // The patch from the open ROM to `file`, in the format chosen ("ips" or "bps").
  async make(file, format) {
    const modified = this.page.openLikeRom(await readFileBytes(file));
    try {
      downloadBytes(this.page.rom.patchTo(modified, format), `${baseName(file.name)}.${format}`);
    } finally {
      modified.close();
    }
  }

  forget() {
    if (this.patched) this.patched.rom.close();
    this.patched = null;
  }
}
