// One level large: the core's pixels at 1x to 4x, with the grid and the hidden tiles as in the
// editor's View menu, and the editing frames over them: the selection, the outline of what
// floats (a paste, a rectangle, a line) and the keyboard's cell cursor.

const kCellPixels = 16;

export class LevelView {
  constructor(canvas) {
    this.canvas = canvas;
    this.zoom = 2;
    this.grid = false;
    this.hiddenTiles = false;
    this.scratch = null;  // the level at 1x, scaled from here
    this.levelSize = { width: 0, height: 0 };  // in cells
  }

  // frames: { selection, outline, cursor } in cells ({ x, y, width, height }), each optional.
  draw(rom, level, framedCells = [], frames = {}) {
    const pixels = rom.levelPixels(level, this.hiddenTiles);
    const zoom = this.zoom;
    this.levelSize = { width: pixels.width / kCellPixels, height: pixels.height / kCellPixels };
    const width = pixels.width * zoom;
    const height = pixels.height * zoom;
    // A canvas keeps its size from one frame to the next: setting it clears and reallocates.
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const context = this.canvas.getContext("2d");
    const image = new ImageData(pixels.data, pixels.width, pixels.height);
    if (zoom === 1) {
      context.putImageData(image, 0, 0);
    } else {
      // Whole pixels, never smoothed: a block at 3x is each pixel three times.
      if (!this.scratch || this.scratch.width !== pixels.width || this.scratch.height !== pixels.height) {
        this.scratch = new OffscreenCanvas(pixels.width, pixels.height);
      }
      this.scratch.getContext("2d").putImageData(image, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(this.scratch, 0, 0, width, height);
    }
    const cell = kCellPixels * zoom;
    if (this.grid) {
      context.fillStyle = "rgba(0, 0, 0, 0.45)";
      for (let x = cell; x < width; x += cell) context.fillRect(x, 0, 1, height);
      for (let y = cell; y < height; y += cell) context.fillRect(0, y, width, 1);
    }
    // Changed cells: a black and a white frame, which show on every block.
    for (const [x, y] of framedCells) this.frame(context, { x, y, width: 1, height: 1 }, "#fff", 1.5);
    if (frames.outline) this.frame(context, frames.outline, "#ffd400", 1.5);
    if (frames.selection) this.frame(context, frames.selection, "#fff", 0.5, [4, 3]);
    if (frames.cursor) this.frame(context, frames.cursor, "#00e5ff", 2.5);
  }

  // A frame of `color` around cells, on a black one so that it shows on every block.
  frame(context, rect, color, inset, dash = []) {
    const cell = kCellPixels * this.zoom;
    const x = rect.x * cell + inset;
    const y = rect.y * cell + inset;
    const width = rect.width * cell - 2 * inset;
    const height = rect.height * cell - 2 * inset;
    context.setLineDash([]);
    context.strokeStyle = "#000";
    context.lineWidth = 3;
    context.strokeRect(x, y, width, height);
    context.setLineDash(dash);
    context.strokeStyle = color;
    context.lineWidth = 1;
    context.strokeRect(x, y, width, height);
    context.setLineDash([]);
  }

  // The cell under a pointer event, whatever size the canvas is shown at (it can be scaled down
  // on a small screen).
  cellAt(event) {
    const box = this.canvas.getBoundingClientRect();
    const cell = kCellPixels * this.zoom;
    const x = (event.clientX - box.left) * (this.canvas.width / box.width);
    const y = (event.clientY - box.top) * (this.canvas.height / box.height);
    return { x: Math.floor(x / cell), y: Math.floor(y / cell) };
  }
}
