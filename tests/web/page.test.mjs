// The page in Debian's chromium, opened from disk as a user opens it: ROMs and patches through
// the file chooser, downloads compared with what mirk writes, bad inputs, the keyboard, small
// screens, and not one request beyond the page's own file.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { chooseFile, closeChecked, downloaded, openPage, openRom } from "./browser.mjs";
import { makeRoms, mirk, mirkDiff, readBytes, scratch } from "./fixtures.mjs";

const folder = scratch("page");
// The Original offsets, as the page's preset button fills them in.
const kOriginal = [0x2A88, 0x400A, 0x5610, 0x038E, 0x0663];
const roms = makeRoms(folder, kOriginal);
const [demo, expanded, edited, longer] = roms;

describe("the page", () => {
  let browser;
  let page;
  before(async () => {
    browser = await openPage();
    page = browser.page;
  });
  after(() => closeChecked(browser));

  test("shows the 50 levels with their bits and the budget", async () => {
    await openRom(page, demo.path);
    assert.equal(await page.locator(".level-card").count(), 50);
    assert.match(await page.textContent(".level-card[data-level='0'] .caption"), /^Level 1 · \d+ bits$/);
    assert.match(await page.textContent("#budget"), /^Bits: [\d,]+ of [\d,]+ \(\d+%\) · this level \d+$/);
    await page.click(".level-card[data-level='22']");
    assert.equal(await page.textContent("#level-title"), "Level 23");
  });

  test("downloads of a level are mirk's files", async () => {
    await openRom(page, expanded.path);
    await page.click(".level-card[data-level='6']");
    await page.selectOption("#zoom", "3");
    const png = await downloaded(page, () => page.click("#download-png"));
    const file = await downloaded(page, () => page.click("#download-level-file"));
    const text = await downloaded(page, () => page.click("#download-text"));
    mirk(["render", expanded.path, "--level", "7", "--scale", "3", "--out", `${folder}/7.png`]);
    mirk(["export", expanded.path, "--level", "7", "--out", `${folder}/7.mirk`]);
    assert.deepEqual(png.bytes, readBytes(`${folder}/7.png`));
    assert.equal(file.name, "Level 7.mirk");
    assert.deepEqual(file.bytes, readBytes(`${folder}/7.mirk`));
    assert.equal(Buffer.from(text.bytes).toString(), mirk(["dump", expanded.path, "--level", "7"]).toString());
  });

  test("a patch is applied only when asked, to mirk's bytes; one is made from two ROMs", async () => {
    await openRom(page, demo.path);
    for (const format of ["ips", "bps"]) {
      const patch = `${folder}/hack.${format}`;
      mirk(["patch", "create", demo.path, edited.path, patch]);
      await chooseFile(page, "label[for='patch-file']", patch);
      await page.waitForSelector("#apply-patch:not([disabled])");
      // Before anything is applied: the changes, as mirk diff lists them, the levels marked.
      assert.equal(await page.textContent("#diff-json"), mirkDiff([demo.path, "--patch", patch, "--json"]));
      assert.equal(await page.textContent("#diff-text"), mirkDiff([demo.path, "--patch", patch]));
      assert.equal(await page.locator(".level-card.marked").count(),
        JSON.parse(mirkDiff([demo.path, "--patch", patch, "--json"])).levels.length);
      const applied = await downloaded(page, () => page.click("#apply-patch"));
      mirk(["patch", "apply", demo.path, patch, `${folder}/patched.nes`]);
      assert.deepEqual(applied.bytes, readBytes(`${folder}/patched.nes`));
      assert.equal(applied.name, `demo-hack.nes`);

      await page.selectOption("#patch-format", format);
      const made = await downloaded(page, () => chooseFile(page, "label[for='modified-file']", edited.path));
      assert.equal(made.name, `edited.${format}`);
      assert.deepEqual(made.bytes, readBytes(patch));
    }
  });

  test("a file of no known layout asks for its offsets and opens with them", async () => {
    await chooseFile(page, "label[for='rom-file']", longer.path);
    await page.waitForSelector("#offsets-section:not([hidden])");
    assert.match(await page.textContent("#message"), /^longer\.nes: not a ROM of a known layout/);
    assert.equal(await page.textContent("#offsets-file"), "longer.nes");
    assert.equal(await page.inputValue("#offset-0"), "2A88");
    await page.focus("#offset-4");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("message").textContent === "Opened longer.nes");
    assert.ok(await page.isHidden("#offsets-section"));
  });

  test("the keyboard reaches every control and moves between levels", async () => {
    await openRom(page, demo.path);
    await page.focus("#level-canvas");
    await page.keyboard.press("PageDown");
    await page.keyboard.press("PageDown");
    assert.equal(await page.textContent("#level-title"), "Level 3");
    await page.keyboard.press("End");
    assert.equal(await page.textContent("#level-title"), "Level 50");
    await page.focus(".level-card[data-level='0']");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Enter");
    assert.equal(await page.textContent("#level-title"), "Level 2");
    // Tab from the top passes the ROM chooser, the level controls, the tools and the downloads.
    await page.click("h1");
    const reached = new Set();
    for (let i = 0; i < 40; ++i) {
      await page.keyboard.press("Tab");
      reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
    }
    for (const id of ["rom-file", "previous-level", "next-level", "zoom", "grid", "select-all", "level-canvas", "save",
                      "download-png"]) {
      assert.ok(reached.has(id), `Tab never reached #${id}: ${[...reached]}`);
    }
  });

  test("every file of the fuzz corpus is opened with a message, and the page goes on", async (context) => {
    const seeds = process.env.MIRK_FUZZ_SEEDS ?? path.join(process.env.MIRK_SOURCE_DIR ?? "", "build-fuzz", "seeds");
    if (!fs.existsSync(seeds)) {
      context.skip(`no fuzz corpus in ${seeds} (scripts/fuzz.sh makes it)`);
      return;
    }
    const files = fs.readdirSync(seeds, { recursive: true }).map((name) => path.join(seeds, name))
      .filter((file) => fs.statSync(file).isFile());
    assert.ok(files.length > 0);
    for (const file of files) {
      await page.evaluate(() => { document.getElementById("message").textContent = ""; });
      await page.setInputFiles("#rom-file", file);
      await page.waitForFunction(() => document.getElementById("message").textContent !== "");
    }
    await openRom(page, demo.path);
    assert.equal(await page.locator(".level-card").count(), 50);
  });
});

describe("small screens and 200 % zoom", () => {
  // A phone, and a 1280-pixel window at 200 % (640 CSS pixels wide).
  for (const [width, height] of [[390, 844], [640, 450]]) {
    test(`${width} x ${height}: nothing runs off the side`, async () => {
      const browser = await openPage({ width, height });
      await openRom(browser.page, demo.path);
      const overflow = await browser.page.evaluate(() =>
        document.documentElement.scrollWidth - document.documentElement.clientWidth);
      await browser.close();
      assert.equal(overflow, 0);
    });
  }
});
