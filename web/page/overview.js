// All 50 levels at once: each a button with its thumbnail and its bits; a click (or Enter) shows
// it large. The arrow keys move between the levels as they lie on the screen.

import { kLevelCount } from "./core.js";

const kThumbnailWidth = 112;
const kThumbnailHeight = 56;
const kThumbnailGap = 2;
const kStripColumns = kLevelCount;  // the core draws the thumbnails in one row, sliced here

export class Overview {
  constructor(container, onChoose) {
    this.container = container;
    this.onChoose = onChoose;
    this.buttons = [];
    container.addEventListener("keydown", (event) => this.moveFocus(event));
  }

  // Draws the 50 levels (again, in the same buttons, after edits), `marked` ones highlighted.
  show(rom, marked = new Set()) {
    const strip = rom.overviewPixels(kStripColumns);
    const stripCanvas = new OffscreenCanvas(strip.width, strip.height);
    stripCanvas.getContext("2d").putImageData(new ImageData(strip.data, strip.width, strip.height), 0, 0);
    if (this.buttons.length !== kLevelCount) this.build();
    this.buttons.forEach((button, level) => {
      const context = button.querySelector("canvas").getContext("2d");
      context.drawImage(stripCanvas, level * (kThumbnailWidth + kThumbnailGap), 0,
        kThumbnailWidth, kThumbnailHeight, 0, 0, kThumbnailWidth, kThumbnailHeight);
      const caption = button.querySelector(".caption");
      caption.textContent = `Level ${level + 1} · ${rom.levelBits(level)} bits`;
      button.classList.toggle("marked", marked.has(level));
      if (marked.has(level)) caption.textContent += " · changed";
    });
  }

  build() {
    this.buttons = [];
    for (let level = 0; level < kLevelCount; ++level) {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "level-card";
      button.dataset.level = String(level);
      const canvas = document.createElement("canvas");
      canvas.width = kThumbnailWidth;
      canvas.height = kThumbnailHeight;
      const caption = document.createElement("span");
      caption.className = "caption";
      button.append(canvas, caption);
      button.addEventListener("click", () => this.onChoose(level));
      this.buttons.push(button);
    }
    this.container.replaceChildren(...this.buttons);
  }

  select(level) {
    this.buttons.forEach((button, index) => button.setAttribute("aria-pressed", String(index === level)));
  }

  moveFocus(event) {
    const index = this.buttons.indexOf(document.activeElement);
    if (index < 0) return;
    const columns = Math.max(1, Math.round(this.container.clientWidth / this.buttons[0].offsetWidth));
    const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -columns, ArrowDown: columns }[event.key];
    if (step === undefined) return;
    const next = index + step;
    if (next >= 0 && next < this.buttons.length) {
      this.buttons[next].focus();
      event.preventDefault();
    }
  }
}
