// The level view as the editor's map view: the pointer's events, turned into cells, go to the
// core's tools (the left button draws, the right one picks the cell's kind); while a button is
// held the pointer is captured, so a stroke goes on past the view's edge. Every decision is the
// core's: this only turns events into cells and asks the page to draw what changed.

export class EditorView {
  constructor(view, host) {
    this.view = view;
    this.host = host;  // the page: its rom, editable() and changed()
    this.held = false;
    this.lastCell = null;
    this.lastPointerMs = 0;  // the time the last pointer event took, core and drawing, for the bench
    const canvas = view.canvas;
    canvas.addEventListener("pointerdown", (event) => this.down(event));
    canvas.addEventListener("pointermove", (event) => this.move(event));
    canvas.addEventListener("pointerup", (event) => this.up(event));
    canvas.addEventListener("pointercancel", () => this.lost());
    canvas.addEventListener("pointerleave", () => this.leave());
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    // Touch draws instead of scrolling the page.
    canvas.style.touchAction = "none";
  }

  // Runs the core's step and redraws, timed.
  timed(work) {
    const rom = this.host.rom;
    if (!rom || !this.host.editable()) return;
    const started = performance.now();
    work(rom);
    this.host.changed();
    this.lastPointerMs = performance.now() - started;
  }

  down(event) {
    const cell = this.view.cellAt(event);
    this.view.canvas.focus({ preventScroll: true });
    if (event.button === 2) {
      this.timed((rom) => rom.pointer("right", cell.x, cell.y));
      return;
    }
    if (event.button !== 0) return;
    event.preventDefault();
    this.view.canvas.setPointerCapture(event.pointerId);
    this.held = true;
    this.lastCell = cell;
    this.timed((rom) => rom.pointer("down", cell.x, cell.y, event.shiftKey));
  }

  move(event) {
    // The cells the browser merged into this event come one by one, as the editor gets them.
    const events = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    const cells = (events.length ? events : [event]).map((each) => this.view.cellAt(each));
    const fresh = cells.filter((cell, index) => {
      const before = index === 0 ? this.lastCell : cells[index - 1];
      return !before || before.x !== cell.x || before.y !== cell.y;
    });
    if (fresh.length === 0) return;
    this.lastCell = fresh[fresh.length - 1];
    this.timed((rom) => fresh.forEach((cell) => rom.pointer("move", cell.x, cell.y, event.shiftKey)));
  }

  up(event) {
    if (!this.held) return;
    this.held = false;
    const cell = this.view.cellAt(event);
    this.lastCell = cell;
    this.timed((rom) => rom.pointer("up", cell.x, cell.y, event.shiftKey));
  }

  // The browser took the pointer (a touch turned into a gesture): the drag stops, as when the
  // editor loses the mouse.
  lost() {
    if (!this.held) return;
    this.held = false;
    this.timed((rom) => rom.pointer("lost", 0, 0));
  }

  leave() {
    if (this.held) return;
    this.lastCell = null;
    this.timed((rom) => rom.pointer("leave", 0, 0));
  }
}
