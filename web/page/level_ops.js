// The Level menu's operations on the level shown (Copy Level To, Swap With, Move To, Clear
// Level), a level in from a level file or text, and Replace Kind's dialog with its count. Each is
// one step of the core's history, undone like a stroke.

import { kLevelCount } from "./core.js";
import { readFileBytes } from "./files.js";

const $id = (id) => document.getElementById(id);

export class LevelOps {
  constructor(page) {
    this.page = page;
    for (const id of ["replace-from", "replace-to"]) {
      $id(id).append(...Array.from({ length: 10 }, (unused, kind) => new Option(`Kind ${kind}`, String(kind))));
    }
    $id("level-op").addEventListener("change", () => this.opChanged());
    $id("level-op-form").addEventListener("submit", (event) => {
      event.preventDefault();
      this.applyOp();
    });
    $id("import-level-file").addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      if (file) this.importFile(file);
    });
    $id("import-text-form").addEventListener("submit", (event) => {
      event.preventDefault();
      this.importText();
    });
    $id("replace-kind").addEventListener("click", () => this.openReplace());
    for (const id of ["replace-from", "replace-to", "replace-scope"]) {
      $id(id).addEventListener("change", () => this.countReplace());
    }
    $id("replace-form").addEventListener("submit", (event) => {
      if (event.submitter?.value === "replace") this.replace();
    });
    this.opChanged();
  }

  opChanged() {
    $id("level-op-target").hidden = $id("level-op").value === "clear";
  }

  applyOp() {
    const page = this.page;
    const kind = $id("level-op").value;
    const to = Number($id("level-op-to").value) - 1;
    if (kind !== "clear" && !(to >= 0 && to < kLevelCount)) {
      page.say(`Choose a level from 1 to ${kLevelCount}`, true);
      return;
    }
    const from = page.level;
    const now = page.rom.levelOp(kind, from, kind === "clear" ? from : to);
    if (now < 0) {
      page.say(`Level ${from + 1} cannot be ${kind === "clear" ? "cleared" : `${kind === "copy" ? "copied" : kind === "swap" ? "swapped" : "moved"} to level ${to + 1}`}`, true);
      return;
    }
    page.changed();
    page.say({ copy: `Copied level ${from + 1} to level ${to + 1}`, swap: `Swapped levels ${from + 1} and ${to + 1}`,
      move: `Moved level ${from + 1} to level ${to + 1}`, clear: `Cleared level ${from + 1}` }[kind]);
  }

  async importFile(file) {
    const page = this.page;
    await page.guarded(async () => {
      page.rom.importLevelFile(page.level, await readFileBytes(file));
      page.changed();
      page.say(`Imported ${file.name} into level ${page.level + 1}`);
    });
  }

  importText() {
    const page = this.page;
    page.guarded(async () => {
      page.rom.importLevelText(page.level, $id("level-text").value);
      page.changed();
      page.say(`Level ${page.level + 1} from the text`);
    });
  }

  openReplace() {
    if (!this.page.rom || !this.page.editable()) return;
    $id("replace-from").value = String(this.page.rom.state().kind);
    this.countReplace();
    $id("replace-dialog").showModal();
  }

  countReplace() {
    const { text } = this.page.rom.replaceCount(...this.replaceChoice());
    $id("replace-count").textContent = text;
  }

  replaceChoice() {
    return [Number($id("replace-from").value), Number($id("replace-to").value), $id("replace-scope").value];
  }

  replace() {
    const cells = this.page.rom.replace(...this.replaceChoice());
    this.page.changed();
    this.page.say(`Replaced ${cells} ${cells === 1 ? "cell" : "cells"}`);
  }
}
