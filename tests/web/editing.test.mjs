// Editing in the page, in Debian's chromium, with real pointer and key events: the table of
// editing sequences that the editor's and the unit tests run too, each saved and compared with
// the demo ROM carrying the sequence's levels as mirk imports them; a level made with the keys
// alone; Save refused over the budget; the warning before leaving; level operations and text;
// the patch of the edits; writing back through the File System Access API.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { chooseFile, closeChecked, downloaded, openPage, openRom } from "./browser.mjs";
import { mirk, readBytes, scratch } from "./fixtures.mjs";

const kSequencesDir = path.resolve(import.meta.dirname, "../support/edit_sequences");
const kCellPixels = 16;
const kLevelWidth = 28;  // cells

const folder = scratch("editing");
const demoPath = path.join(folder, "demo.nes");
mirk(["demo", demoPath]);

// The sequences of sequences.txt: { name, commands: [[word, ...args]] }.
function readSequences() {
  const sequences = [];
  let current = null;
  for (const line of fs.readFileSync(path.join(kSequencesDir, "sequences.txt"), "utf8").split("\n")) {
    const words = line.trim().split(/\s+/).filter(Boolean);
    if (words.length === 0 || words[0].startsWith("#")) continue;
    if (words[0] === "sequence") {
      current = { name: words[1], commands: [] };
      sequences.push(current);
    } else if (words[0] === "end") {
      current = null;
    } else {
      current.commands.push(words);
    }
  }
  return sequences;
}

// The demo ROM with the levels of a golden file (mirk dump's form) imported by mirk.
function expectedRom(name) {
  const rom = path.join(folder, `${name}-expected.nes`);
  fs.copyFileSync(demoPath, rom);
  const text = fs.readFileSync(path.join(kSequencesDir, `${name}.txt`), "utf8");
  for (const block of text.split(/^(?=Level \d+$)/m).filter((part) => part.trim())) {
    const level = /^Level (\d+)$/m.exec(block)[1];
    const file = path.join(folder, `${name}-${level}.txt`);
    fs.writeFileSync(file, block);
    mirk(["import", rom, "--level", level, "--text", file, "--no-backup"]);
  }
  return readBytes(rom);
}

// The budget line's total and the "+N bits" it shows for what floats.
async function budget(page) {
  const text = await page.textContent("#budget");
  const total = Number(/^Bits: ([\d,]+)/.exec(text)[1].replaceAll(",", ""));
  const change = /· ([+-]\d[\d,]*) bits$/.exec(text);
  return { text, total, change: change ? Number(change[1].replaceAll(",", "")) : null };
}

const kKeyNames = { Left: "ArrowLeft", Right: "ArrowRight", Up: "ArrowUp", Down: "ArrowDown" };

function keyOf(words) {
  const name = words[1];
  let key = kKeyNames[name] ?? name;
  if (/^[A-Z]$/.test(name)) key = `Key${name}`;
  if (/^[0-9]$/.test(name)) key = `Digit${name}`;
  const modifiers = words.includes("ctrl") ? "Control+" : "";
  return modifiers + (words.includes("shift") ? "Shift+" : "") + key;
}

// Runs one command as a user does: the pointer at the cell's centre (the zoom and the canvas's
// place on the screen taken into account), keys on the focused page.
async function runCommand(page, words, keysOnly) {
  const canvas = page.locator("#level-canvas");
  const at = async (x, y) => {
    const box = await canvas.boundingBox();
    const zoom = Number(await page.inputValue("#zoom"));
    assert.equal(box.width, kLevelWidth * kCellPixels * zoom);
    const cell = box.width / kLevelWidth;
    return [box.x + (Number(x) + 0.5) * cell, box.y + (Number(y) + 0.5) * cell];
  };
  const withShift = async (action) => {
    const shift = words.includes("shift");
    if (shift) await page.keyboard.down("Shift");
    await action();
    if (shift) await page.keyboard.up("Shift");
  };
  switch (words[0]) {
    case "level":
      if (keysOnly) {
        await page.keyboard.press("Home");
        for (let level = 1; level < Number(words[1]); ++level) await page.keyboard.press("PageDown");
      } else {
        await page.click(`.level-card[data-level='${Number(words[1]) - 1}']`);
        await canvas.scrollIntoViewIfNeeded();
      }
      assert.equal(await page.textContent("#level-title"), `Level ${words[1]}`);
      return;
    case "key": return page.keyboard.press(keyOf(words));
    case "move": return withShift(async () => page.mouse.move(...await at(words[1], words[2])));
    case "down":
      return withShift(async () => {
        await page.mouse.move(...await at(words[1], words[2]));
        await page.mouse.down();
      });
    case "up":
      return withShift(async () => {
        await page.mouse.move(...await at(words[1], words[2]));
        await page.mouse.up();
      });
    case "right":
      await page.mouse.move(...await at(words[1], words[2]));
      await page.mouse.down({ button: "right" });
      return page.mouse.up({ button: "right" });
    case "copy": return page.keyboard.press("Control+KeyC");
    case "cut": return page.keyboard.press("Control+KeyX");
    case "paste": return page.keyboard.press("Control+KeyV");
    case "selectall": return page.keyboard.press("Control+KeyA");
    case "undo": return page.keyboard.press("Control+KeyZ");
    case "redo": return page.keyboard.press("Control+KeyY");
    case "replace":
      await page.click("#replace-kind");
      await page.selectOption("#replace-from", words[1]);
      await page.selectOption("#replace-to", words[2]);
      await page.selectOption("#replace-scope", words[3]);
      return page.click("#replace-apply");
    default: throw new Error(`no such command: ${words.join(" ")}`);
  }
}

// Runs a sequence; each expect-bits is checked against the change the next command makes.
async function runSequence(page, sequence, keysOnly = false) {
  const { commands } = sequence;
  for (let index = 0; index < commands.length; ++index) {
    if (commands[index][0] !== "expect-bits") {
      await runCommand(page, commands[index], keysOnly);
      continue;
    }
    const shown = await budget(page);
    assert.notEqual(shown.change, null, `${sequence.name}: no "+N bits" on "${shown.text}"`);
    await runCommand(page, commands[++index], keysOnly);
    const now = await budget(page);
    assert.equal(now.total - shown.total, shown.change,
      `${sequence.name}: "${shown.text}" before ${commands[index].join(" ")}, then "${now.text}"`);
  }
}

async function openLevelOps(page) {
  await page.evaluate(() => { document.getElementById("level-ops").open = true; });
}

async function saveByKeys(page) {
  const saved = await downloaded(page, () => page.keyboard.press("Control+KeyS"));
  assert.equal(saved.name, "demo.nes");
  return saved.bytes;
}

const sequences = readSequences();

describe("editing in the page", () => {
  let browser;
  let page;
  before(async () => {
    browser = await openPage();
    page = browser.page;
    // A test that fails leaves edits: the next one opens its ROM all the same.
    page.on("dialog", (dialog) => dialog.accept());
  });
  after(() => closeChecked(browser));

  // At 2x, and at 1x for every other sequence: the cells follow the zoom.
  sequences.filter((sequence) => sequence.name !== "keyboard-alone").forEach((sequence, index) => {
    test(`${sequence.name}: saved as the editor saves it`, async () => {
      await openRom(page, demoPath);
      await page.selectOption("#zoom", index % 2 ? "1" : "2");
      await page.focus("#level-canvas");
      await runSequence(page, sequence);
      assert.match(await page.title(), /^\* demo\.nes/);
      assert.deepEqual(await saveByKeys(page), expectedRom(sequence.name));
      assert.match(await page.title(), /^demo\.nes/);
    });
  });

  test("a ROM dropped on the page opens, and Save downloads it", async () => {
    await page.evaluate((bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], "dropped.nes"));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [...readBytes(demoPath)]);
    await page.waitForFunction(() => document.getElementById("message").textContent === "Opened dropped.nes");
    const saved = await downloaded(page, () => page.click("#save"));
    assert.equal(saved.name, "dropped.nes");
    assert.deepEqual(saved.bytes, readBytes(demoPath));
  });

  test("Ctrl+Shift+C and V as in the editor, Undo and Redo named by their steps", async () => {
    await openRom(page, demoPath);
    await page.focus("#level-canvas");
    assert.equal(await page.textContent("#undo"), "Undo");
    assert.ok(await page.isDisabled("#undo"));
    // A block of the border selected with the keys, copied, and floated again at the cursor.
    for (const key of ["KeyS", "Shift+ArrowRight", "Shift+ArrowDown", "Control+Shift+KeyC", "Escape",
      "ArrowRight", "ArrowRight", "ArrowRight", "Control+Shift+KeyV"]) {
      await page.keyboard.press(key);
    }
    await page.waitForFunction(() => window.mirkPage.rom.state().floating === 1);
    assert.match(await page.textContent("#budget"), / · [+-]\d+ bits$/);
    await page.keyboard.press("Enter");
    assert.match(await page.textContent("#undo"), /^Undo \S/);
    await page.click("#undo");
    assert.match(await page.textContent("#redo"), /^Redo \S/);
    assert.equal(await page.title(), "demo.nes · Mirk Toller");
  });

  test("Save over the budget is refused with the editor's message, and nothing is written", async () => {
    await openRom(page, demoPath);
    const rows = Array.from({ length: 14 }, (unused, y) =>
      Array.from({ length: 28 }, (unused2, x) => String((x * 7 + y * 3 + x * y) % 8)).join(""));
    rows[13] = `98${rows[13].slice(2)}`;
    const noisy = `${rows.join("\n")}\n`;
    // Most levels through the core, the last through the text field as a user fills it.
    await page.evaluate((text) => {
      for (let level = 1; level < 36; ++level) window.mirkPage.rom.importLevelText(level, text);
      window.mirkPage.showLevel(0);
    }, noisy);
    await openLevelOps(page);
    await page.fill("#level-text", noisy);
    await page.click("#import-text");
    const { total } = await budget(page);
    assert.equal(await page.getAttribute("#budget", "class"), "over", `the budget line does not warn: ${total}`);
    let downloads = 0;
    page.on("download", () => ++downloads);
    await page.keyboard.press("Control+KeyS");
    await page.waitForSelector("#alert-dialog[open]");
    assert.equal(await page.textContent("#alert-text"), "Maps cannot be compressed to a small enough size.\n" +
      `Maps compress to ${total} bits.\nMaximum is 44048 bits.`);
    await page.click("#alert-ok");
    assert.equal(downloads, 0);
    assert.match(await page.title(), /^\* /);
    // Undone back under the budget, it saves.
    await page.click("#undo");
    await downloaded(page, () => page.click("#save"));
    assert.match(await page.title(), /^demo\.nes/);
  });

  test("the overview follows every change of the levels", async () => {
    await openRom(page, demoPath);
    await openLevelOps(page);
    const bitsOf = async (level) =>
      (await page.textContent(`.level-card[data-level='${level}'] .caption`)).replace(/^Level \d+ · /, "");
    const before = [await bitsOf(0), await bitsOf(1), await bitsOf(2)];
    const swap = async (level, to) => {
      await page.click(`.level-card[data-level='${level - 1}']`);
      await page.selectOption("#level-op", "swap");
      await page.fill("#level-op-to", String(to));
      await page.click("#level-op-apply");
    };
    // The second swap keeps both the unsaved mark and the total of bits as they were.
    const shown = (level, bits) => page.waitForFunction(([card, text]) =>
      document.querySelector(`.level-card[data-level='${card}'] .caption`).textContent.endsWith(text), [level, bits]);
    await swap(1, 2);
    await shown(0, before[1]);
    await swap(2, 3);
    await shown(1, before[2]);
    assert.deepEqual([await bitsOf(0), await bitsOf(1), await bitsOf(2)], [before[1], before[2], before[0]]);
  });

  // Each saved and compared in turn: a save writes the levels' stream anew from the ROM it
  // starts from, as mirk's commands each do.
  test("level operations, a level file and text in and out, as mirk does them", async () => {
    await openRom(page, demoPath);
    await openLevelOps(page);
    const expected = path.join(folder, "ops.nes");
    fs.copyFileSync(demoPath, expected);
    const operate = async (level, op, to) => {
      await page.click(`.level-card[data-level='${level - 1}']`);
      await page.selectOption("#level-op", op);
      if (to) await page.fill("#level-op-to", String(to));
      await page.click("#level-op-apply");
    };
    const savedAs = async (args, what) => {
      mirk(args);
      assert.deepEqual(await saveByKeys(page), readBytes(expected), what);
    };
    await operate(3, "swap", 7);
    assert.equal(await page.textContent("#level-title"), "Level 7");
    await savedAs(["level", "swap", expected, "3", "7", "--no-backup"], "swap");
    await operate(4, "copy", 9);
    await savedAs(["level", "copy", expected, "4", "9", "--no-backup"], "copy");
    await operate(12, "clear");
    await savedAs(["level", "clear", expected, "12", "--no-backup"], "clear");
    // Level 20's text out, into level 21; level 22's file out, into level 23.
    await page.click(".level-card[data-level='19']");
    const text = await downloaded(page, () => page.click("#download-text"));
    fs.writeFileSync(path.join(folder, "20.txt"), text.bytes);
    await page.click(".level-card[data-level='20']");
    await page.fill("#level-text", Buffer.from(text.bytes).toString());
    await page.click("#import-text");
    await savedAs(["import", expected, "--level", "21", "--text", path.join(folder, "20.txt"), "--no-backup"], "text");
    await page.click(".level-card[data-level='21']");
    const file = await downloaded(page, () => page.click("#download-level-file"));
    fs.writeFileSync(path.join(folder, file.name), file.bytes);
    await page.click(".level-card[data-level='22']");
    await chooseFile(page, "label[for='import-level-file']", path.join(folder, file.name));
    await page.waitForFunction(() => /^Imported/.test(document.getElementById("message").textContent));
    await savedAs(["import", expected, "--level", "23", path.join(folder, file.name), "--no-backup"], "level file");
  });

  test("Create Patch makes mirk's patch from the ROM as opened to the edits", async () => {
    await openRom(page, demoPath);
    await page.focus("#level-canvas");
    await runSequence(page, sequences.find((sequence) => sequence.name === "line-and-rectangle"));
    const patches = {};
    for (const format of ["ips", "bps"]) {
      await page.selectOption("#edits-patch-format", format);
      patches[format] = await downloaded(page, () => page.click("#create-patch"));
      assert.equal(patches[format].name, `demo.${format}`);
    }
    const savedPath = path.join(folder, "patched-by-edits.nes");
    fs.writeFileSync(savedPath, await saveByKeys(page));
    for (const format of ["ips", "bps"]) {
      const made = path.join(folder, `edits.${format}`);
      mirk(["patch", "create", demoPath, savedPath, made]);
      assert.deepEqual(patches[format].bytes, readBytes(made), format);
    }
  });
});

test("the page warns before it goes with unsaved edits", async () => {
  const browser = await openPage();
  const { page } = browser;
  try {
    await openRom(page, demoPath);
    await page.focus("#level-canvas");
    await page.keyboard.press("Digit3");
    await page.keyboard.press("Space");
    assert.match(await page.title(), /^\* /);
    const [dialog] = await Promise.all([page.waitForEvent("dialog"), page.close({ runBeforeUnload: true })]);
    assert.equal(dialog.type(), "beforeunload");
    await dialog.dismiss();
    assert.equal(page.isClosed(), false);
  } finally {
    await browser.close();
  }
});

describe("a level made with the keys alone", () => {
  test("from the page's first Tab to Save, no pointer", async (context) => {
    const browser = await openPage();
    const { page } = browser;
    context.after(() => browser.close());
    // The chooser is caught from the start (catching it is set up in the browser asynchronously).
    const chosen = new Promise((resolve) => { page.once("filechooser", resolve); });
    await page.evaluate(() => new Promise((resolve) => { setTimeout(resolve, 100); }));
    // The ROM chooser is the first stop; Enter opens it.
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "rom-file");
    await page.keyboard.press("Enter");
    const chooser = await chosen;
    await chooser.setFiles(demoPath);
    await page.waitForFunction(() => document.getElementById("message").textContent === "Opened demo.nes");
    let tabs = 0;
    while (await page.evaluate(() => document.activeElement.id) !== "level-canvas") {
      assert.ok(++tabs < 40, "Tab never reached the level");
      await page.keyboard.press("Tab");
    }
    await runSequence(page, sequences.find((sequence) => sequence.name === "keyboard-alone"), true);
    assert.deepEqual(await saveByKeys(page), expectedRom("keyboard-alone"));
    assert.deepEqual(browser.errors, []);
  });
});

describe("Save through the File System Access API", () => {
  test("writes back into the file opened, asking leave once", async (context) => {
    const demo = [...readBytes(demoPath)];
    // A browser's picker and file handle, as Chromium gives them, recording what is asked.
    const browser = await openPage({
      init: (bytes) => {
        const record = { asked: 0, writes: [] };
        window.fileSystemRecord = record;
        let granted = false;
        const handle = {
          name: "hack.nes",
          getFile: async () => new File([new Uint8Array(bytes)], "hack.nes"),
          queryPermission: async () => (granted ? "granted" : "prompt"),
          requestPermission: async () => {
            ++record.asked;
            granted = true;
            return "granted";
          },
          createWritable: async () => {
            const parts = [];
            return {
              write: async (data) => {
                if (record.failNext) {
                  record.failNext = false;
                  throw new Error("the disk is full");
                }
                parts.push(...data);
              },
              close: async () => record.writes.push(parts),
            };
          },
        };
        window.showOpenFilePicker = async () => [handle];
        window.showSaveFilePicker = async () => {
          throw new Error("Save asked where, for a file opened through the picker");
        };
      },
      initArg: demo,
    });
    context.after(() => browser.close());
    const { page } = browser;
    await page.click("label[for='rom-file']");
    await page.waitForFunction(() => document.getElementById("message").textContent === "Opened hack.nes");
    await page.focus("#level-canvas");
    for (const key of ["Digit3", "Space", "ArrowRight", "Space"]) await page.keyboard.press(key);
    await page.keyboard.press("Control+KeyS");
    await page.waitForFunction(() => document.getElementById("message").textContent === "Saved hack.nes");
    await page.keyboard.press("Digit4");
    await page.keyboard.press("Space");
    await page.click("#save");
    await page.waitForFunction(() => window.fileSystemRecord.writes.length === 2);
    const record = await page.evaluate(() => window.fileSystemRecord);
    assert.equal(record.asked, 1);
    assert.equal(await page.title(), "hack.nes · Mirk Toller");
    // What was written is what Save downloads elsewhere: the ROM with the edits.
    const expected = await page.evaluate(() => Array.from(window.mirkPage.rom.save()));
    assert.deepEqual(record.writes[1], expected);
    assert.notDeepEqual(record.writes[0], demo);

    // A write that fails leaves the edits unsaved; the next Save writes them.
    await page.evaluate(() => { window.fileSystemRecord.failNext = true; });
    await page.focus("#level-canvas");
    await page.keyboard.press("Digit5");
    await page.keyboard.press("Space");
    await page.keyboard.press("Control+KeyS");
    await page.waitForFunction(() => document.getElementById("message").textContent.startsWith("hack.nes was not saved"));
    assert.equal(await page.textContent("#message"), "hack.nes was not saved: the disk is full");
    assert.equal(await page.title(), "* hack.nes · Mirk Toller");
    await page.keyboard.press("Control+KeyS");
    await page.waitForFunction(() => window.fileSystemRecord.writes.length === 3);
    assert.equal(await page.title(), "hack.nes · Mirk Toller");
    assert.deepEqual(browser.errors, []);
  });
});
