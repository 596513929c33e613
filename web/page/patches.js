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
    this.patched = { image: patched, name, rom: this.page.openLikeRom(patched) };
    return this.patched;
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
