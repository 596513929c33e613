// The page's figures: its size, the module's, and the time from choosing the demo ROM to its 50
// levels and level 1 drawn, in Debian's chromium. node tests/web/bench.mjs (after a build).

import fs from "node:fs";

import { openPage } from "./browser.mjs";
import { makeRoms, moduleOfPage, pagePath, scratch } from "./fixtures.mjs";

const kRuns = 9;
const [demo] = makeRoms(scratch("bench"), [0, 1, 0, 0, 0]);
const browser = await openPage();
const times = [];
for (let run = 0; run < kRuns; ++run) {
  await browser.page.evaluate(() => { delete document.body.dataset.openMs; });
  await browser.page.setInputFiles("#rom-file", demo.path);
  await browser.page.waitForSelector("body[data-open-ms]");
  times.push(Number(await browser.page.getAttribute("body", "data-open-ms")));
}
await browser.close();
times.sort((a, b) => a - b);
console.log(`page ${pagePath}: ${fs.statSync(pagePath).size} bytes (goal: at most 307,200)`);
console.log(`module: ${moduleOfPage().length} bytes`);
console.log(`demo ROM chosen to overview and level 1 drawn: median ${times[kRuns >> 1]} ms, ` +
            `best ${times[0]} ms, worst ${times[kRuns - 1]} ms over ${kRuns} runs (goal: under 300 ms)`);
