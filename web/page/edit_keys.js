// The keys as the editor takes them: a focused text field keeps every key, a focused button its
// Space and Enter, a focused list or slider its arrows; then the page's accelerators (Undo, Redo,
// Save, Replace Kind, Select All, the clipboard); then the core's key map (the tools, the digits,
// the arrows, Space, Esc, Delete, the level keys). The clipboard holds blocks as text in
// mirk dump's form: Ctrl+C, X and V through the browser's own copy, cut and paste (which keep
// text selected on the page as the browser does), Ctrl+Shift+C, X and V as in the editor.

import { keyCodeOf, modifiersOf } from "./core.js";

const kTextTypes = new Set(["text", "search", "number", "email", "url", "tel", "password", ""]);
const kArrowKeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown"]);

// Whether the focused element keeps the key for itself.
export function keptByControl(target, key) {
  if (!(target instanceof Element)) return false;
  if (target.isContentEditable || target.closest("textarea, dialog[open]")) return true;
  if (target instanceof HTMLInputElement) {
    if (kTextTypes.has(target.type)) return true;
    if (target.type === "range") return kArrowKeys.has(key);
    if (target.type === "checkbox" || target.type === "radio" || target.type === "file") {
      return key === " " || key === "Enter" || (target.type === "radio" && kArrowKeys.has(key));
    }
  }
  if (target instanceof HTMLSelectElement) return kArrowKeys.has(key) || key === " " || key === "Enter";
  if (target.closest("button, a[href], summary, label")) return key === " " || key === "Enter";
  return false;
}

// The page's own text of a block: the last one copied, for a browser that keeps its clipboard.
export class EditKeys {
  constructor(page) {
    this.page = page;
    this.copied = "";
    document.addEventListener("keydown", (event) => this.keyDown(event));
    document.addEventListener("copy", (event) => this.clipboardEvent(event, "copy"));
    document.addEventListener("cut", (event) => this.clipboardEvent(event, "cut"));
    document.addEventListener("paste", (event) => this.clipboardEvent(event, "paste"));
  }

  keyDown(event) {
    const page = this.page;
    if (!page.rom || event.defaultPrevented || event.isComposing) return;
    if (keptByControl(event.target, event.key)) return;
    const control = event.ctrlKey || event.metaKey;
    const letter = event.key.length === 1 ? event.key.toLowerCase() : "";
    if (control && !event.altKey) {
      const accelerator = this.accelerator(letter, event.shiftKey);
      if (accelerator === "browser") return;  // copy, cut and paste come as their events
      if (accelerator) {
        event.preventDefault();
        accelerator();
        return;
      }
    }
    if (!page.editable()) {
      if (!control && page.levelKey(event)) event.preventDefault();
      return;
    }
    if (page.rom.key(keyCodeOf(event.key), modifiersOf(event))) {
      event.preventDefault();
      page.changed();
    }
  }

  accelerator(letter, shift) {
    const page = this.page;
    if (!shift) {
      switch (letter) {
        case "z": return () => page.undo();
        case "y": return () => page.redo();
        case "s": return () => page.save();
        case "a": return () => page.selectAll();
        case "h": return () => page.levelOps.openReplace();
        case "c": case "x": case "v": return "browser";
        default: return null;
      }
    }
    switch (letter) {
      case "z": return () => page.redo();
      case "c": return () => this.copyOut(false);
      case "x": return () => this.copyOut(true);
      case "v": return () => this.pasteIn();
      default: return null;
    }
  }

  // Ctrl+C, X, V: the level's selection, unless the user has text of the page selected.
  clipboardEvent(event, kind) {
    const page = this.page;
    if (!page.rom || !page.editable() || keptByControl(event.target, "")) return;
    const selected = window.getSelection();
    if (kind !== "paste" && selected && !selected.isCollapsed) return;
    if (kind === "paste") {
      event.preventDefault();
      this.paste(event.clipboardData?.getData("text/plain") || this.copied);
      return;
    }
    const text = page.rom.copy(kind === "cut");
    if (!text) return;
    event.preventDefault();
    event.clipboardData.setData("text/plain", text);
    this.copied = text;
    page.changed();
  }

  // Ctrl+Shift+C, X, V: the system's clipboard where the browser lets the page at it.
  copyOut(cut) {
    const text = this.page.rom.copy(cut);
    if (!text) return;
    this.copied = text;
    this.page.changed();
    navigator.clipboard?.writeText(text).catch(() => {});
  }

  async pasteIn() {
    let text = "";
    try {
      text = await navigator.clipboard.readText();
    } catch {
      text = "";
    }
    this.paste(text || this.copied);
  }

  paste(text) {
    this.page.guarded(async () => {
      this.page.rom.paste(text);
      this.page.changed();
    });
  }
}
