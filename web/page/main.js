// The page: open a ROM (picker or drop), see its 50 levels and their bits, edit them with the
// editor's own tools, save, files of a level, and patches. Everything runs here, in the core
// compiled to WebAssembly.

import { CoreError, kLevelCount, loadCore } from "./core.js";
import { EditKeys } from "./edit_keys.js";
import { EditorView } from "./editor_view.js";
import { acceptDrops, baseName, downloadBytes, readFileBytes } from "./files.js";
import { LevelOps } from "./level_ops.js";
import { LevelView } from "./level_view.js";
import { Overview } from "./overview.js";
import { Patches } from "./patches.js";
import { RomFile, warnBeforeLeaving } from "./save.js";
import { ToolBar } from "./tool_bar.js";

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
    this.saving = false;  // a Save is writing: the levels wait
    this.level = 0;
    this.view = new LevelView($("level-canvas"), $("level-frames"));
    this.overview = new Overview($("overview"), (level) => this.showLevel(level, true));
    this.patches = new Patches(this);
    this.state = null;  // the core's edit state as last drawn
    this.overviewTimer = 0;
    this.editor = new EditorView(this.view, this);
    this.toolBar = new ToolBar($("tool-bar"), $("kind-picker"), core.tools(), (index) => this.edit(() => this.rom.chooseTool(index)),
      (kind) => this.edit(() => this.rom.setKind(kind)));
    this.keys = new EditKeys(this);
    this.levelOps = new LevelOps(this);
    this.romFile = new RomFile();
    warnBeforeLeaving(() => this.unsaved());
    this.bind();
  }

  unsaved() {
    return Boolean(this.rom && this.rom.state().modified);
  }

  // Edits go to the level as the ROM has it, not to a patch's preview.
  editable() {
    return Boolean(this.rom) && !this.saving && !(this.patches.patched && $("show-patched").checked);
  }

  // A button's edit: done, drawn, and the keys back to the level.
  edit(work) {
    if (!this.editable()) return;
    work();
    this.changed();
  }

  bind() {
    // Each chooser is emptied once read, so that the same file can be chosen again.
    const onChoice = (id, use) => $(id).addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      use(file);
    });
    onChoice("rom-file", (file) => this.openFile(file));
    // Where the browser can write files back, the ROM is opened through its picker.
    $("rom-file").addEventListener("click", (event) => {
      if (!this.romFile.canWriteBack()) return;
      event.preventDefault();
      this.guarded(async () => {
        const picked = await this.romFile.pick();
        if (picked) await this.openFile(picked.file, picked.handle);
      });
    });
    onChoice("patch-file", (file) => this.openPatch(file));
    onChoice("modified-file", (file) => this.makePatch(file));
    acceptDrops(document.body, (file, handle) => this.openDropped(file, handle));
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
    $("show-patched").addEventListener("change", () => this.redrawLevel());
    $("previous-level").addEventListener("click", () => this.showLevel(this.level - 1));
    $("next-level").addEventListener("click", () => this.showLevel(this.level + 1));
    $("download-png").addEventListener("click", () => this.download("png"));
    $("download-level-file").addEventListener("click", () => this.download("mirk"));
    $("download-text").addEventListener("click", () => this.download("txt"));
    $("apply-patch").addEventListener("click", () => this.patches.apply());
    $("undo").addEventListener("click", () => this.undo());
    $("redo").addEventListener("click", () => this.redo());
    $("cut").addEventListener("click", () => this.keys.copyOut(true));
    $("copy").addEventListener("click", () => this.keys.copyOut(false));
    $("paste").addEventListener("click", () => this.keys.pasteIn());
    $("select-all").addEventListener("click", () => this.selectAll());
    $("save").addEventListener("click", () => this.save());
    $("create-patch").addEventListener("click", () => this.createPatch());
  }

  // Tells the user in a dialog (a refused save), and on the message line.
  alert(text) {
    this.say(text, true);
    $("alert-text").textContent = text;
    $("alert-dialog").showModal();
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

  async openDropped(file, handle) {
    const patchName = /\.(ips|bps)$/i;
    if (patchName.test(file.name) && this.rom) return this.openPatch(file);
    return this.openFile(file, this.romFile.canWriteBack() ? handle : null);
  }

  async openFile(file, handle = null) {
    if (!file) return;
    if (this.unsaved() && !window.confirm(`Level edits to ${this.romName} are not saved. Open ${file.name} all the same?`)) {
      return;
    }
    this.openHandle = handle;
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
      this.openHandle = null;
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
    this.romFile.opened(this.openHandle);
    this.openHandle = null;
    this.toolBar.showKinds(rom);
    for (const section of document.querySelectorAll(".needs-rom")) section.hidden = false;
    $("patch-changes").replaceChildren();
    $("apply-patch").disabled = true;
    $("show-patched").checked = false;
    $("show-patched").disabled = true;
    this.overview.show(rom);
    this.drawnChanges = rom.state().changes;
    this.level = -1;
    this.showLevel(0);
    // From the file chosen to the overview and level 1 drawn, for the page's bench.
    document.body.dataset.openMs = (performance.now() - this.openStarted).toFixed(1);
    this.say(`Opened ${name}`);
  }

  showLevel(level, focusView = false) {
    if (!this.rom) return;
    this.rom.showLevel(Math.min(Math.max(level, 0), kLevelCount - 1));
    this.changed();
    if (focusView) $("level-canvas").focus();
  }

  // After anything the core did: the level shown, its frames, the budget line, the tool bar,
  // Undo and Redo, the unsaved mark; the overview a moment after the edits stop.
  changed() {
    if (!this.rom) return;
    const state = this.rom.state();
    const before = this.state;
    this.state = state;
    if (state.level !== this.level) {
      this.level = state.level;
      this.overview.select(this.level);
      $("level-title").textContent = `Level ${this.level + 1}`;
    }
    this.redrawLevel();
    this.toolBar.update(state);
    const news = this.rom.news();
    if (news) this.say(news);
    if (!before || before.canUndo !== state.canUndo || before.canRedo !== state.canRedo ||
        before.modified !== state.modified || !state.dragging) {
      this.showHistory(state);
    }
    if (!state.dragging && state.changes !== this.drawnChanges) {
      clearTimeout(this.overviewTimer);
      this.overviewTimer = setTimeout(() => this.overview.show(this.rom, this.patches.changedLevels()), 250);
      this.drawnChanges = state.changes;
    }
  }

  showHistory(state) {
    const steps = this.rom.stepNames();
    $("undo").textContent = steps.undo ? `Undo ${steps.undo}` : "Undo";
    $("redo").textContent = steps.redo ? `Redo ${steps.redo}` : "Redo";
    $("undo").disabled = !state.canUndo;
    $("redo").disabled = !state.canRedo;
    const mark = state.modified ? "* " : "";
    document.title = `${mark}${this.romName} · Mirk Toller`;
    $("rom-name").textContent = `${mark}${this.romName}`;
  }

  redrawLevel() {
    if (!this.rom) return;
    // With a patch open, the level as patched, its changed cells framed.
    const patched = this.patches.patched && $("show-patched").checked;
    const state = this.state ?? this.rom.state();
    const rect = (x, y, width, height) => (width > 0 && height > 0 ? { x, y, width, height } : null);
    const frames = patched ? {} : {
      selection: rect(state.selectionX, state.selectionY, state.selectionWidth, state.selectionHeight),
      outline: rect(state.outlineX, state.outlineY, state.outlineWidth, state.outlineHeight),
      cursor: state.cursorShown ? rect(state.cursorX, state.cursorY, 1, 1) : null,
    };
    this.view.draw(patched ? this.patches.patched.rom : this.rom, this.level,
      patched ? this.patches.changedCells(this.level) : [], frames);
    $("level-canvas").setAttribute("aria-label", `Level ${this.level + 1} of ${kLevelCount}`);
    const budget = $("budget");
    budget.textContent = patched ? this.patches.patched.rom.budgetText(this.level) : this.rom.editBudgetText();
    budget.classList.toggle("over", patched ? false : !state.fits);
  }

  // Page Up, Page Down, Home and End while a patch's levels are shown (the tools' keys are off).
  levelKey(event) {
    const moves = { PageUp: this.level - 1, PageDown: this.level + 1, Home: 0, End: kLevelCount - 1 };
    if (!(event.key in moves)) return false;
    this.showLevel(moves[event.key]);
    return true;
  }

  undo() {
    if (this.rom && this.rom.undo()) this.changed();
  }

  redo() {
    if (this.rom && this.rom.redo()) this.changed();
  }

  selectAll() {
    if (!this.editable()) return;
    this.rom.selectAll();
    this.changed();
  }

  // Save: refused with the editor's message when the levels do not fit; written back into the
  // file where the browser allows it, else downloaded.
  async save() {
    if (!this.rom || this.saving) return;
    const rom = this.rom;
    const name = this.romName;
    // No edit comes between the bytes made and their write: what was written is what counts as saved.
    this.saving = true;
    try {
      const how = await this.romFile.save(() => rom.save(), name, (bytes, fileName) => downloadBytes(bytes, fileName));
      if (how === "cancelled") return;
      rom.saved();
      this.say(how === "written" ? `Saved ${name}` : `Saved ${name} (downloaded)`);
    } catch (error) {
      if (error instanceof CoreError) {
        this.alert(error.message);
      } else {
        this.say(`${name} was not saved: ${error.message}`, true);
      }
    } finally {
      this.saving = false;
    }
    this.changed();
  }

  createPatch() {
    if (!this.rom) return;
    const format = $("edits-patch-format").value;
    this.guarded(async () => {
      const fileName = `${baseName(this.romName)}.${format}`;
      downloadBytes(this.rom.editsPatch(format), fileName);
      this.say(`Made ${fileName} of the edits to ${this.romName}`);
    });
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
      $("show-patched").disabled = false;
      this.listChanges(file.name, patched);
      this.overview.show(this.rom, this.patches.changedLevels());
      this.showLevel(this.level);
      this.changed();
      this.say(`${file.name} applies to ${this.romName}`);
    });
  }

  // The levels and cells the patch changes, before anything is applied: one entry per level
  // (it shows the level as patched, its changed cells framed), and mirk diff's text and JSON.
  listChanges(patchName, patched) {
    const { diff } = patched;
    const summary = document.createElement("p");
    summary.textContent = diff.same_levels ? `${patchName} changes no level.`
      : `${patchName} changes ${diff.cells} ${diff.cells === 1 ? "cell" : "cells"} in ` +
        `${diff.levels.length} ${diff.levels.length === 1 ? "level" : "levels"}.`;
    const list = document.createElement("ul");
    for (const change of diff.levels) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = `Level ${change.level}: ${change.cells.length} cells, ` +
        `bits ${change.bits_before} → ${change.bits_after}`;
      button.addEventListener("click", () => {
        $("show-patched").checked = true;
        this.showLevel(change.level - 1, true);
      });
      const item = document.createElement("li");
      item.append(button);
      list.append(item);
    }
    const asText = (title, id, text) => {
      const details = document.createElement("details");
      const heading = document.createElement("summary");
      heading.textContent = title;
      const pre = document.createElement("pre");
      pre.id = id;
      pre.textContent = text;
      details.append(heading, pre);
      return details;
    };
    $("patch-changes").replaceChildren(summary, list, asText("As mirk diff prints it", "diff-text", patched.text),
      asText("As JSON (mirk diff --json)", "diff-json", patched.json));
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
