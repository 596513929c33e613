// The page's figures: its size, the module's, the time from choosing the demo ROM to its 50
// levels and level 1 drawn, and the editing's: a pointer move with a paste floating and with a
// rectangle dragged (the core's step, the budget line and the level drawn again, timed in the
// page with performance.now()), and the level drawn at 4x, in Debian's chromium.
// node tests/web/bench.mjs (after a build).

import fs from "node:fs";

import { openPage } from "./browser.mjs";
import { makeRoms, moduleOfPage, pagePath, scratch } from "./fixtures.mjs";

const kRuns = 9;
const kMoves = 200;
const [demo] = makeRoms(scratch("bench"), [0, 1, 0, 0, 0]);
const browser = await openPage({ width: 1920, height: 1400 });
const { page } = browser;
const times = [];
for (let run = 0; run < kRuns; ++run) {
  await page.evaluate(() => { delete document.body.dataset.openMs; });
  await page.setInputFiles("#rom-file", demo.path);
  await page.waitForSelector("body[data-open-ms]");
  times.push(Number(await page.getAttribute("body", "data-open-ms")));
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))].toFixed(3);
  return `median ${at(0.5)} ms, 90th percentile ${at(0.9)} ms, worst ${at(1)} ms over ${sorted.length}`;
}

// At 4x, the largest view: the pointer's cells on a path back and forth over the level.
await page.selectOption("#zoom", "4");
const canvas = page.locator("#level-canvas");
await canvas.scrollIntoViewIfNeeded();
const box = await canvas.boundingBox();
const cell = box.width / 28;
const at = (x, y) => [box.x + (x + 0.5) * cell, box.y + (y + 0.5) * cell];
const path = Array.from({ length: kMoves }, (unused, index) => [2 + (index % 20), 2 + (Math.floor(index / 20) % 8)]);

async function timedMoves() {
  const spent = [];
  for (const [x, y] of path) {
    await page.mouse.move(...at(x, y));
    spent.push(await page.evaluate(() => window.mirkPage.editor.lastPointerMs));
  }
  return spent;
}

// A paste floating: a block selected and copied, then pasted and carried about.
await page.focus("#level-canvas");
await page.keyboard.press("KeyS");
await page.mouse.move(...at(1, 1));
await page.mouse.down();
await page.mouse.move(...at(9, 6));
await page.mouse.up();
await page.keyboard.press("Control+KeyC");
await page.keyboard.press("Control+KeyV");
const paste = await timedMoves();
await page.keyboard.press("Escape");

// A rectangle dragged over the level.
await page.keyboard.press("KeyR");
await page.keyboard.press("Digit4");
await page.mouse.move(...at(1, 1));
await page.mouse.down();
const rectangle = await timedMoves();
await page.mouse.up();

const repaint = await page.evaluate((count) => {
  const spent = [];
  for (let run = 0; run < count; ++run) {
    const started = performance.now();
    window.mirkPage.redrawLevel();
    spent.push(performance.now() - started);
  }
  return spent;
}, kMoves);
await browser.close();

times.sort((a, b) => a - b);
console.log(`page ${pagePath}: ${fs.statSync(pagePath).size} bytes (goal: at most 307,200)`);
console.log(`module: ${moduleOfPage().length} bytes`);
console.log(`demo ROM chosen to overview and level 1 drawn: median ${times[kRuns >> 1]} ms, ` +
            `best ${times[0]} ms, worst ${times[kRuns - 1]} ms over ${kRuns} runs (goal: under 300 ms)`);
console.log(`pointer move with a paste floating, at 4x: ${summary(paste)} (goal: well under 2 ms)`);
console.log(`pointer move dragging a rectangle, at 4x: ${summary(rectangle)} (goal: well under 2 ms)`);
console.log(`level drawn again at 4x: ${summary(repaint)} (goal: well under 2 ms)`);
