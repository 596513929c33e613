// The page: open a ROM (picker or drop), see its 50 levels and their bits, one level large, files
// of a level, and patches. Everything runs here, in the core compiled to WebAssembly.

import { CoreError, kLevelCount, loadCore } from "./core.js";
import { acceptDrops, baseName, downloadBytes, readFileBytes } from "./files.js";
import { LevelView } from "./level_view.js";
import { Overview } from "./overview.js";
import { Patches } from "./patches.js";

// The module, put here by the build as base64.
const kModuleBase64 = "@MODULE_BASE64@";

const $ = (id) => document.getElementById(id);

function hex(value) {
  return value.toString(16).toUpperCase();
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

class Page {
  constructor(core) {
    this.core = core;
    this.rom = null;
    this.romName = "";
    this.pendingImage = null;  // a file of no known layout, waiting for its offsets
    this.level = 0;
    this.view = new LevelView($("level-canvas"));
    this.overview = new Overview($("overview"), (level) => this.showLevel(level, true));
    this.patches = new Patches(this);
    this.bind();
  }

  bind() {
    // Each chooser is emptied once read, so that the same file can be chosen again.
    const onChoice = (id, use) => $(id).addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      use(file);
    });
    onChoice("rom-file", (file) => this.openFile(file));
    onChoice("patch-file", (file) => this.openPatch(file));
    onChoice("modified-file", (file) => this.makePatch(file));
    acceptDrops(document.body, (file) => this.openDropped(file));
    $("offsets-form").addEventListener("submit", (event) => {
      event.preventDefault();
      this.openWithOffsets();
    });
    for (const button of document.querySelectorAll("[data-preset]")) {
      button.addEventListener("click", () => this.fillPreset(Number(button.dataset.preset)));
    }
    $("zoom").addEventListener("change", () => {
      this.view.zoom = Number($("zoom").value);
      this.redrawLevel();
    });
    $("grid").addEventListener("change", () => {
      this.view.grid = $("grid").checked;
      this.redrawLevel();
    });
    $("hidden-tiles").addEventListener("change", () => {
      this.view.hiddenTiles = $("hidden-tiles").checked;
      this.redrawLevel();
    });
    $("previous-level").addEventListener("click", () => this.showLevel(this.level - 1));
    $("next-level").addEventListener("click", () => this.showLevel(this.level + 1));
    $("download-png").addEventListener("click", () => this.download("png"));
    $("download-level-file").addEventListener("click", () => this.download("mirk"));
    $("download-text").addEventListener("click", () => this.download("txt"));
    $("apply-patch").addEventListener("click", () => this.patches.apply());
    document.addEventListener("keydown", (event) => this.levelKeys(event));
  }

  say(text, isError = false) {
    const line = $("message");
    line.textContent = text;
    line.classList.toggle("error", isError);
  }

  // Runs work, turning a refusal of the core (or any failure) into the message line.
  async guarded(work) {
    try {
      await work();
    } catch (error) {
      this.say(error instanceof CoreError ? error.message : `Something went wrong: ${error.message}`, true);
    }
  }

  async openDropped(file) {
    const patchName = /\.(ips|bps)$/i;
    if (patchName.test(file.name) && this.rom) return this.openPatch(file);
    return this.openFile(file);
  }

  async openFile(file) {
    if (!file) return;
    this.openStarted = performance.now();
    await this.guarded(async () => {
      const image = await readFileBytes(file);
      if (this.core.layoutOf(image) < 0) {
        // No known layout: the offsets are asked for, as the editor's dialog does.
        this.pendingImage = { image, name: file.name };
        $("offsets-file").textContent = file.name;
        $("offsets-section").hidden = false;
        this.fillPreset(0);
        this.say(`${file.name}: ${this.refusalOf(image)}`, true);
        $("offset-0").focus();
        return;
      }
      this.setRom(this.core.open(image, -1), file.name);
    });
  }

  refusalOf(image) {
    try {
      this.core.open(image, -1).close();
      return "";
    } catch (error) {
      return error.message;
    }
  }

  fillPreset(index) {
    const preset = this.core.preset(index);
    preset.offsets.forEach((value, field) => {
      $(`offset-${field}`).value = hex(value);
    });
  }

  openWithOffsets() {
    if (!this.pendingImage) return;
    const texts = [0, 1, 2, 3, 4].map((field) => $(`offset-${field}`).value);
    this.guarded(async () => {
      const { image, name } = this.pendingImage;
      this.setRom(this.core.open(image, -2, texts), name);
      this.pendingImage = null;
      $("offsets-section").hidden = true;
    });
  }

  // A second image read with the open ROM's offsets (a patched ROM, the modified ROM of a patch).
  openLikeRom(image) {
    return this.core.open(image, -2, this.rom.offsets().map(hex));
  }

  setRom(rom, name) {
    this.patches.forget();
    if (this.rom) this.rom.close();
    this.rom = rom;
    this.romName = name;
    document.title = `${name} · Mirk Toller`;
    $("rom-name").textContent = name;
    for (const section of document.querySelectorAll(".needs-rom")) section.hidden = false;
    $("patch-changes").replaceChildren();
    $("apply-patch").disabled = true;
    this.overview.show(rom);
    this.showLevel(0);
    // From the file chosen to the overview and level 1 drawn, for the page's bench.
    document.body.dataset.openMs = (performance.now() - this.openStarted).toFixed(1);
    this.say(`Opened ${name}`);
  }

  showLevel(level, focusView = false) {
    if (!this.rom) return;
    this.level = Math.min(Math.max(level, 0), kLevelCount - 1);
    this.overview.select(this.level);
    $("level-title").textContent = `Level ${this.level + 1}`;
    this.redrawLevel();
    if (focusView) $("level-canvas").focus();
  }

  redrawLevel() {
    if (!this.rom) return;
    this.view.draw(this.rom, this.level);
    $("level-canvas").setAttribute("aria-label", `Level ${this.level + 1} of ${kLevelCount}`);
    const budget = $("budget");
    budget.textContent = this.rom.budgetText(this.level);
    budget.classList.toggle("over", this.rom.totalBits() > this.rom.budgetBits());
  }

  levelKeys(event) {
    if (!this.rom || event.target.closest("input, select, textarea")) return;
    const moves = { PageUp: -1, PageDown: 1 };
    if (event.key in moves) {
      this.showLevel(this.level + moves[event.key]);
    } else if (event.key === "Home" || event.key === "End") {
      this.showLevel(event.key === "Home" ? 0 : kLevelCount - 1);
    } else {
      return;
    }
    event.preventDefault();
  }

  download(kind) {
    const name = `${baseName(this.romName)} Level ${this.level + 1}`;
    this.guarded(async () => {
      if (kind === "png") {
        downloadBytes(this.rom.levelPng(this.level, this.view.zoom), `${name}.png`, "image/png");
      } else if (kind === "mirk") {
        downloadBytes(this.rom.levelFile(this.level), `Level ${this.level + 1}.mirk`);
      } else {
        downloadBytes(new TextEncoder().encode(this.rom.levelText(this.level)), `${name}.txt`, "text/plain");
      }
    });
  }

  async openPatch(file) {
    if (!file || !this.rom) return;
    await this.guarded(async () => {
      const patched = await this.patches.open(file);
      $("apply-patch").disabled = false;
      $("apply-patch").textContent = `Apply: download ${patched.name}`;
      this.say(`${file.name} applies to ${this.romName}`);
    });
  }

  async makePatch(file) {
    if (!file || !this.rom) return;
    const format = $("patch-format").value;
    await this.guarded(async () => {
      await this.patches.make(file, format);
      this.say(`Made ${baseName(file.name)}.${format} from ${this.romName} to ${file.name}`);
    });
  }
}

loadCore(decodeBase64(kModuleBase64)).then((core) => {
  window.mirkPage = new Page(core);
  document.body.dataset.ready = "true";
});
