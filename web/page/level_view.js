// One level large: the core's pixels at 1x to 4x, with the grid and the hidden tiles as in the
// editor's View menu.

const kCellPixels = 16;

export class LevelView {
  constructor(canvas) {
    this.canvas = canvas;
    this.zoom = 2;
    this.grid = false;
    this.hiddenTiles = false;
  }

  draw(rom, level, framedCells = []) {
    const pixels = rom.levelPixels(level, this.hiddenTiles);
    const zoom = this.zoom;
    this.canvas.width = pixels.width * zoom;
    this.canvas.height = pixels.height * zoom;
    const context = this.canvas.getContext("2d");
    const image = new ImageData(pixels.data, pixels.width, pixels.height);
    if (zoom === 1) {
      context.putImageData(image, 0, 0);
    } else {
      // Whole pixels, never smoothed: a block at 3x is each pixel three times.
      const scratch = new OffscreenCanvas(pixels.width, pixels.height);
      scratch.getContext("2d").putImageData(image, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(scratch, 0, 0, this.canvas.width, this.canvas.height);
    }
    const cell = kCellPixels * zoom;
    if (this.grid) {
      context.fillStyle = "rgba(0, 0, 0, 0.45)";
      for (let x = cell; x < this.canvas.width; x += cell) context.fillRect(x, 0, 1, this.canvas.height);
      for (let y = cell; y < this.canvas.height; y += cell) context.fillRect(0, y, this.canvas.width, 1);
    }
    // Changed cells: a black and a white frame, which show on every block.
    for (const [x, y] of framedCells) {
      context.strokeStyle = "#000";
      context.lineWidth = 3;
      context.strokeRect(x * cell + 1.5, y * cell + 1.5, cell - 3, cell - 3);
      context.strokeStyle = "#fff";
      context.lineWidth = 1;
      context.strokeRect(x * cell + 1.5, y * cell + 1.5, cell - 3, cell - 3);
    }
  }
}
