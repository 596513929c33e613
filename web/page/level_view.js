// One level large: the core's pixels at 1x to 4x, with the grid and the hidden tiles as in the
// editor's View menu, and the editing frames over them: the selection, the outline of what
// floats (a paste, a rectangle, a line) and the keyboard's cell cursor.

const kCellPixels = 16;

export class LevelView {
  // canvas: the level at 1x, shown at the zoom by the browser (whole pixels); frames: a canvas
  // over it at the zoom's resolution for the grid and the frames.
  constructor(canvas, frames) {
    this.canvas = canvas;
    this.frames = frames;
    this.zoom = 2;
    this.grid = false;
    this.hiddenTiles = false;
    this.levelSize = { width: 0, height: 0 };  // in cells
    this.drawnFrames = [];  // what the frames canvas holds, cleared before the next draw
  }

  // frames: { selection, outline, cursor } in cells ({ x, y, width, height }), each optional.
  draw(rom, level, framedCells = [], frames = {}) {
    const pixels = rom.levelPixelsView(level, this.hiddenTiles);
    const zoom = this.zoom;
    this.levelSize = { width: pixels.width / kCellPixels, height: pixels.height / kCellPixels };
    const width = pixels.width * zoom;
    const height = pixels.height * zoom;
    // A canvas keeps its size from one frame to the next: setting it clears and reallocates.
    const sized = this.canvas.width === pixels.width && this.frames.width === width &&
      this.frames.height === height && this.sizedGrid === this.grid;
    if (!sized) {
      this.canvas.width = pixels.width;
      this.canvas.height = pixels.height;
      this.canvas.style.width = `${width}px`;
      this.frames.width = width;
      this.frames.height = height;
      this.sizedGrid = this.grid;
      this.drawnFrames = [];
    }
    // Straight from the module's memory, before anything else calls into it.
    this.canvas.getContext("2d").putImageData(new ImageData(pixels.data, pixels.width, pixels.height), 0, 0);
    const context = this.frames.getContext("2d");
    if (!sized) {
      context.clearRect(0, 0, width, height);
      const cell = kCellPixels * zoom;
      if (this.grid) {
        context.fillStyle = "rgba(0, 0, 0, 0.45)";
        for (let x = cell; x < width; x += cell) context.fillRect(x, 0, 1, height);
        for (let y = cell; y < height; y += cell) context.fillRect(0, y, width, 1);
      }
      this.gridImage = this.grid ? context.getImageData(0, 0, width, height) : null;
    }
    // Only the cells under the frames last drawn are cleared (and their grid put back).
    for (const rect of this.drawnFrames) this.clearCells(context, rect);
    this.drawnFrames = [];
    // Changed cells: a black and a white frame, which show on every block.
    for (const [x, y] of framedCells) this.frame(context, { x, y, width: 1, height: 1 }, "#fff", 1.5);
    if (frames.outline) this.frame(context, frames.outline, "#ffd400", 1.5);
    if (frames.selection) this.frame(context, frames.selection, "#fff", 0.5, [4, 3]);
    if (frames.cursor) this.frame(context, frames.cursor, "#00e5ff", 2.5);
  }

  // Clears the frame around rect's cells: its four sides, a cell thick.
  clearCells(context, rect) {
    const cell = kCellPixels * this.zoom;
    const sides = [[rect.x, rect.y, rect.width, 1], [rect.x, rect.y + rect.height - 1, rect.width, 1],
      [rect.x, rect.y, 1, rect.height], [rect.x + rect.width - 1, rect.y, 1, rect.height]];
    for (const [x, y, width, height] of sides) {
      const box = [x * cell - 1, y * cell - 1, width * cell + 2, height * cell + 2];
      context.clearRect(...box);
      if (this.gridImage) context.putImageData(this.gridImage, 0, 0, ...box);
    }
  }

  // A frame of `color` around cells, on a black one so that it shows on every block.
  frame(context, rect, color, inset, dash = []) {
    this.drawnFrames.push(rect);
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
    const x = (event.clientX - box.left) * (this.levelSize.width / box.width);
    const y = (event.clientY - box.top) * (this.levelSize.height / box.height);
    return { x: Math.floor(x), y: Math.floor(y) };
  }
}
