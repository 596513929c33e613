// The core compiled to WebAssembly (web/mirk_web.h) behind plain JavaScript: bytes in, bytes,
// pixels and texts out. The module needs nothing from the page; the three system calls its C
// library links are answered with "not supported".

const kNotSupported = 52;  // WASI's ENOSYS

export const kLevelCount = 50;

// The fields of mirk_edit_state, in its order.
const kStateFields = ["level", "kind", "tool", "floating", "dragging", "selectionX", "selectionY", "selectionWidth",
  "selectionHeight", "outlineX", "outlineY", "outlineWidth", "outlineHeight", "cursorX", "cursorY", "cursorShown",
  "modified", "canUndo", "canRedo", "fits", "previewShown", "bitChange", "changes"];
// Pointer events as mirk_edit_pointer takes them.
const kPointerEvents = { down: 0, move: 1, up: 2, leave: 3, right: 4, lost: 5 };
// Key names of the browser as the core takes them (tools/tool_keys.h); letters and digits are
// their upper-case ASCII codes.
const kKeyCodes = { Enter: 13, Escape: 27, " ": 32, Delete: 127, End: 312, Home: 313, ArrowLeft: 314, ArrowUp: 315,
  ArrowRight: 316, ArrowDown: 317, PageUp: 366, PageDown: 367 };

// The core's code for a KeyboardEvent's key, or 0 for a key it does not take.
export function keyCodeOf(key) {
  if (key in kKeyCodes) return kKeyCodes[key];
  return /^[a-z0-9]$/i.test(key) ? key.toUpperCase().charCodeAt(0) : 0;
}
// Its modifiers: Alt 1, Ctrl (or Cmd) 2, Shift 4.
export function modifiersOf(event) {
  return (event.altKey ? 1 : 0) | (event.ctrlKey || event.metaKey ? 2 : 0) | (event.shiftKey ? 4 : 0);
}

// Why the core refused: the reason in mirk's words.
export class CoreError extends Error {}

export async function loadCore(wasmBytes) {
  const stub = () => kNotSupported;
  const { instance } = await WebAssembly.instantiate(wasmBytes, {
    wasi_snapshot_preview1: { fd_close: stub, fd_seek: stub, fd_write: stub },
  });
  const core = instance.exports;
  core._initialize();
  return new Core(core);
}

class Core {
  constructor(exports) {
    this.x = exports;
  }

  // The module's result buffer, copied out before the next call can replace it.
  resultBytes() {
    const size = this.x.mirk_result_size();
    return new Uint8Array(this.x.memory.buffer, this.x.mirk_result_data(), size).slice();
  }
  resultText() {
    return new TextDecoder().decode(this.resultBytes());
  }
  // The pixels in the module's memory itself, with no copy: valid only until the next call.
  resultPixelsView() {
    return { width: this.x.mirk_result_width(), height: this.x.mirk_result_height(),
      data: new Uint8ClampedArray(this.x.memory.buffer, this.x.mirk_result_data(), this.x.mirk_result_size()) };
  }
  resultPixels() {
    const width = this.x.mirk_result_width();
    const height = this.x.mirk_result_height();
    return { width, height, data: new Uint8ClampedArray(this.resultBytes().buffer) };
  }

  // Runs call(pointers...) with each byte array copied into the module's memory for the call.
  withBytes(arrays, call) {
    const pointers = arrays.map((bytes) => {
      const pointer = this.x.mirk_alloc(bytes.length);
      new Uint8Array(this.x.memory.buffer, pointer, bytes.length).set(bytes);
      return pointer;
    });
    try {
      return call(...pointers);
    } finally {
      pointers.forEach((pointer) => this.x.mirk_free(pointer));
    }
  }

  // The editor's tools in the order of its Tools menu: { name, key, icon (SVG text) }.
  tools() {
    const tools = [];
    for (let index = 0; index < this.x.mirk_tool_count(); ++index) {
      const key = String.fromCharCode(this.x.mirk_tool_key(index));
      const name = this.resultText();
      this.x.mirk_tool_icon(index);
      tools.push({ name, key, icon: this.resultText() });
    }
    return tools;
  }

  withText(text, call) {
    const bytes = new TextEncoder().encode(text);
    return this.withBytes([bytes], (pointer) => call(pointer, bytes.length));
  }

  // 0 "Original", 1 "Expanded", -1 for a file of neither layout.
  layoutOf(image) {
    return this.withBytes([image], (pointer) => this.x.mirk_layout_of(pointer, image.length));
  }

  preset(index) {
    return this.withBytes([new Uint8Array(20)], (pointer) => {
      if (!this.x.mirk_preset(index, pointer)) return null;
      const name = this.resultText();
      return { name, offsets: Array.from(new Int32Array(this.x.memory.buffer, pointer, 5)) };
    });
  }

  // Opens a ROM image: preset -1 the layout its header and size fit, 0 or 1 that preset, -2 the
  // five offsets typed in (texts). Throws CoreError with mirk's words when it cannot.
  open(image, preset = -1, offsetTexts = []) {
    const text = new TextEncoder().encode(offsetTexts.join("\n"));
    const handle = this.withBytes([image, text], (imagePointer, textPointer) =>
      this.x.mirk_open(imagePointer, image.length, preset, textPointer, text.length));
    if (handle === 0) throw new CoreError(this.resultText());
    return new Rom(this, handle);
  }
}

const kScopes = { selection: 0, level: 1, all: 2 };
const kLevelOps = { copy: 0, swap: 1, move: 2, clear: 3 };

class Rom {
  constructor(core, handle) {
    this.core = core;
    this.handle = handle;
  }
  close() {
    this.core.x.mirk_close(this.handle);
    this.handle = 0;
  }
  offsets() {
    return this.core.withBytes([new Uint8Array(20)], (pointer) => {
      this.core.x.mirk_offsets(this.handle, pointer);
      return Array.from(new Int32Array(this.core.x.memory.buffer, pointer, 5));
    });
  }
  levelBits(level) {
    return this.core.x.mirk_level_bits(this.handle, level);
  }
  totalBits() {
    return this.core.x.mirk_total_bits(this.handle);
  }
  budgetBits() {
    return this.core.x.mirk_budget_bits(this.handle);
  }
  budgetText(level) {
    this.core.x.mirk_budget_text(this.handle, level);
    return this.core.resultText();
  }
  levelPixels(level, hiddenTiles) {
    this.core.x.mirk_level_pixels(this.handle, level, hiddenTiles ? 1 : 0);
    return this.core.resultPixels();
  }
  // levelPixels without the copy, for drawing at once: valid until the next call into the core.
  levelPixelsView(level, hiddenTiles) {
    this.core.x.mirk_level_pixels(this.handle, level, hiddenTiles ? 1 : 0);
    return this.core.resultPixelsView();
  }
  overviewPixels(columns) {
    this.core.x.mirk_overview_pixels(this.handle, columns);
    return this.core.resultPixels();
  }
  levelPng(level, scale = 1) {
    if (!this.core.x.mirk_level_png(this.handle, level, scale)) throw new CoreError(this.core.resultText());
    return this.core.resultBytes();
  }
  levelFile(level) {
    this.core.x.mirk_level_file(this.handle, level);
    return this.core.resultBytes();
  }
  levelText(level) {
    this.core.x.mirk_level_text(this.handle, level);
    return this.core.resultText();
  }
  // The image with the patch applied; CoreError with mirk's words when it does not apply.
  applyPatch(patch) {
    const done = this.core.withBytes([patch], (pointer) =>
      this.core.x.mirk_patch_apply(this.handle, pointer, patch.length));
    if (!done) throw new CoreError(this.core.resultText());
    return this.core.resultBytes();
  }
  // What differs from this ROM to the other, as mirk diff prints it: "json" or "text".
  diffTo(other, form) {
    (form === "json" ? this.core.x.mirk_diff_json : this.core.x.mirk_diff_text)(this.handle, other.handle);
    return this.core.resultText();
  }
  // The patch from this ROM's image to the other's: format "ips" or "bps".
  patchTo(modified, format) {
    if (!this.core.x.mirk_patch_create(this.handle, modified.handle, format === "bps" ? 1 : 0)) {
      throw new CoreError(this.core.resultText());
    }
    return this.core.resultBytes();
  }

  // The ten kinds' blocks side by side (160 x 16), as the kind picker shows them.
  kindPixels() {
    this.core.x.mirk_kind_pixels(this.handle);
    return this.core.resultPixels();
  }

  // --- Editing, with the editor's tools ---
  showLevel(level) {
    this.core.x.mirk_edit_show_level(this.handle, level);
  }
  setKind(kind) {
    this.core.x.mirk_edit_set_kind(this.handle, kind);
  }
  chooseTool(index) {
    this.core.x.mirk_edit_choose_tool(this.handle, index);
  }
  // event: "down", "move", "up", "leave", "right" or "lost", at cell (x, y).
  pointer(event, x, y, shift = false) {
    this.core.x.mirk_edit_pointer(this.handle, kPointerEvents[event], x, y, shift ? 1 : 0);
  }
  // A key as keyCodeOf and modifiersOf give it; true when the editor's key map took it.
  key(code, modifiers = 0) {
    return code !== 0 && this.core.x.mirk_edit_key(this.handle, code, modifiers) === 1;
  }
  state() {
    return this.core.withBytes([new Uint8Array(4 * kStateFields.length)], (pointer) => {
      this.core.x.mirk_edit_state(this.handle, pointer);
      const values = new Int32Array(this.core.x.memory.buffer, pointer, kStateFields.length);
      return Object.fromEntries(kStateFields.map((name, index) => [name, values[index]]));
    });
  }
  editBudgetText() {
    this.core.x.mirk_edit_budget_text(this.handle);
    return this.core.resultText();
  }
  // What to tell the user once, or "".
  news() {
    this.core.x.mirk_edit_news(this.handle);
    return this.core.resultText();
  }
  // The steps Undo and Redo would take: { undo, redo }, "" when none.
  stepNames() {
    this.core.x.mirk_edit_step_names(this.handle);
    const [undo, redo] = this.core.resultText().split("\n");
    return { undo, redo };
  }
  undo() {
    return this.core.x.mirk_edit_undo(this.handle) === 1;
  }
  redo() {
    return this.core.x.mirk_edit_redo(this.handle) === 1;
  }
  // The selection as mirk dump's text ("" when nothing is selected); cut also clears it.
  copy(cut = false) {
    return this.core.x.mirk_edit_copy(this.handle, cut ? 1 : 0) ? this.core.resultText() : "";
  }
  // Floats the block of the text; CoreError with why when it is none.
  paste(text) {
    if (!this.core.withText(text, (pointer, size) => this.core.x.mirk_edit_paste(this.handle, pointer, size))) {
      throw new CoreError(this.core.resultText());
    }
  }
  selectAll() {
    this.core.x.mirk_edit_select_all(this.handle);
  }
  // Replace Kind in scope "selection", "level" or "all": what it would do, and doing it.
  replaceCount(from, to, scope) {
    const cells = this.core.x.mirk_edit_replace_count(this.handle, from, to, kScopes[scope]);
    return { cells, text: this.core.resultText() };
  }
  replace(from, to, scope) {
    return this.core.x.mirk_edit_replace(this.handle, from, to, kScopes[scope]);
  }
  // "copy", "swap", "move" or "clear": the level now holding what `from` held, -1 if refused.
  levelOp(kind, from, to = from) {
    return this.core.x.mirk_edit_level_op(this.handle, kLevelOps[kind], from, to);
  }
  importLevelFile(level, bytes) {
    this.core.withBytes([bytes], (pointer) => this.core.x.mirk_edit_import_file(this.handle, level, pointer, bytes.length));
  }
  importLevelText(level, text) {
    if (!this.core.withText(text, (pointer, size) => this.core.x.mirk_edit_import_text(this.handle, level, pointer, size))) {
      throw new CoreError(this.core.resultText());
    }
  }
  // The ROM as the editor saves it; CoreError with the editor's message when the levels do not fit.
  // The edits count as saved once saved() says the bytes were written.
  save() {
    if (!this.core.x.mirk_edit_save(this.handle)) throw new CoreError(this.core.resultText());
    return this.core.resultBytes();
  }
  saved() {
    this.core.x.mirk_edit_saved(this.handle);
  }
  // The patch ("ips" or "bps") of the edits against the ROM as it was opened.
  editsPatch(format) {
    if (!this.core.x.mirk_edit_patch(this.handle, format === "bps" ? 1 : 0)) throw new CoreError(this.core.resultText());
    return this.core.resultBytes();
  }
}
