// Where Save writes. With the File System Access API (Chromium, Edge) a ROM opened through the
// browser's picker is written back into its file (the browser asks once for leave to write), and
// one opened otherwise is written where the user says the first time; elsewhere Save downloads
// the ROM under its name. The page warns before it is closed with unsaved edits.

export class RomFile {
  constructor(windowObject = window) {
    this.window = windowObject;
    this.handle = null;  // the file written back into, once there is one
  }

  canWriteBack() {
    return typeof this.window.showOpenFilePicker === "function";
  }

  // A file chosen through the browser's picker, its handle kept for Save; null when cancelled.
  async pick() {
    try {
      const [handle] = await this.window.showOpenFilePicker({
        types: [{ description: "NES ROM", accept: { "application/octet-stream": [".nes"] } }],
      });
      return { file: await handle.getFile(), handle };
    } catch (error) {
      if (error.name === "AbortError") return null;
      throw error;
    }
  }

  // A ROM opened: its handle, or none (then Save asks where, or downloads).
  opened(handle) {
    this.handle = handle ?? null;
  }

  // Writes the bytes that makeBytes() gives (it may refuse by throwing): into the file's handle,
  // asking where once when there is none, or as a download. Returns how: "written",
  // "downloaded", or "cancelled" (nothing was made).
  async save(makeBytes, name, download) {
    if (!this.handle && typeof this.window.showSaveFilePicker === "function") {
      try {
        this.handle = await this.window.showSaveFilePicker({ suggestedName: name });
      } catch (error) {
        if (error.name === "AbortError") return "cancelled";
        throw error;
      }
    }
    const bytes = makeBytes();
    if (!this.handle) {
      download(bytes, name);
      return "downloaded";
    }
    const leave = { mode: "readwrite" };
    if (this.handle.queryPermission && await this.handle.queryPermission(leave) !== "granted" &&
        await this.handle.requestPermission(leave) !== "granted") {
      throw new Error(`no leave to write ${this.handle.name}`);
    }
    const writable = await this.handle.createWritable();
    await writable.write(bytes);
    await writable.close();
    return "written";
  }
}

// Asks the browser to warn before the page goes while unsaved() is true.
export function warnBeforeLeaving(unsaved, windowObject = window) {
  windowObject.addEventListener("beforeunload", (event) => {
    if (!unsaved()) return;
    event.preventDefault();
    event.returnValue = "";
  });
}
