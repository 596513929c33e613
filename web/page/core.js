// The core compiled to WebAssembly (web/mirk_web.h) behind plain JavaScript: bytes in, bytes,
// pixels and texts out. The module needs nothing from the page; the three system calls its C
// library links are answered with "not supported".

const kNotSupported = 52;  // WASI's ENOSYS

export const kLevelCount = 50;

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
  // The patch from this ROM's image to the other's: format "ips" or "bps".
  patchTo(modified, format) {
    if (!this.core.x.mirk_patch_create(this.handle, modified.handle, format === "bps" ? 1 : 0)) {
      throw new CoreError(this.core.resultText());
    }
    return this.core.resultBytes();
  }
}
