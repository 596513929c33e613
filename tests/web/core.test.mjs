// The page's core, taken out of the built page (build/web/mirk-web.html), against mirk built
// from the same sources: for a table of ROMs, every file the page can make is byte for byte
// mirk's, and every refusal is in mirk's words.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { loadCore } from "../../web/page/core.js";
import fs from "node:fs";

import { makeRoms, mirk, mirkFails, moduleOfPage, readBytes, scratch } from "./fixtures.mjs";

const core = await loadCore(moduleOfPage());
const folder = scratch("core");
const roms = makeRoms(folder, core.preset(0).offsets);

// Each ROM as the page opens it: by its layout, or with the offsets typed in as mirk's --offsets.
function open(rom) {
  return rom.typed ? core.open(readBytes(rom.path), -2, rom.typed) : core.open(readBytes(rom.path), -1);
}

describe("the page's files equal mirk's", () => {
  for (const rom of roms) {
    test(rom.name, () => {
      const opened = open(rom);
      const options = rom.typed ? ["--offsets", rom.typed.join(",")] : [];
      let dump = "";
      for (let level = 0; level < 50; ++level) dump += opened.levelText(level);
      assert.equal(dump, mirk(["dump", rom.path, ...options]).toString());
      for (const [level, scale] of [[0, 1], [22, 3], [49, 2]]) {
        const png = `${folder}/${rom.name}-${level}.png`;
        mirk(["render", rom.path, "--level", String(level + 1), "--scale", String(scale), "--out", png, ...options]);
        assert.deepEqual(opened.levelPng(level, scale), readBytes(png), `level ${level + 1} at ${scale}x`);
        const file = `${folder}/${rom.name}-${level}.mirk`;
        mirk(["export", rom.path, "--level", String(level + 1), "--out", file, ...options]);
        assert.deepEqual(opened.levelFile(level), readBytes(file), `level file ${level + 1}`);
      }
      opened.close();
    });
  }
});

describe("patches equal mirk's", () => {
  const [original, , edited] = roms;
  for (const format of ["ips", "bps"]) {
    test(`${format}: made, then applied`, () => {
      const a = open(original);
      const b = open(edited);
      const patch = `${folder}/edit.${format}`;
      mirk(["patch", "create", original.path, edited.path, patch]);
      assert.deepEqual(a.patchTo(b, format), readBytes(patch));
      const applied = `${folder}/applied-${format}.nes`;
      mirk(["patch", "apply", original.path, patch, applied]);
      assert.deepEqual(a.applyPatch(readBytes(patch)), readBytes(applied));
      assert.deepEqual(readBytes(applied), readBytes(edited.path));
      a.close();
      b.close();
    });
  }
});

describe("refusals are in mirk's words", () => {
  test("a file of no known layout", () => {
    const notes = `${folder}/notes.txt`;
    fs.writeFileSync(notes, "not an NES ROM, only notes\n");
    const said = mirkFails(["dump", notes]);
    assert.throws(() => core.open(readBytes(notes), -1), (error) => {
      const words = error.message.split(";")[0];
      assert.ok(said.includes(words), `mirk said: ${said}\nthe page said: ${error.message}`);
      return true;
    });
  });

  test("a damaged patch and one for another ROM", () => {
    const [original, expanded, edited] = roms;
    const patch = `${folder}/for-edit.bps`;
    mirk(["patch", "create", original.path, edited.path, patch]);
    const damaged = readBytes(patch).slice(0, 20);
    for (const [rom, bytes, name] of [[original, damaged, "damaged.bps"], [expanded, readBytes(patch), "other.bps"]]) {
      const path = `${folder}/${name}`;
      fs.writeFileSync(path, bytes);
      const said = mirkFails(["patch", "apply", rom.path, path, `${folder}/out.nes`]);
      assert.throws(() => open(rom).applyPatch(bytes), (error) => {
        assert.ok(said.includes(error.message), `mirk said: ${said}\nthe page said: ${error.message}`);
        return true;
      });
    }
  });

  test("typed offsets that are not numbers", () => {
    const image = readBytes(roms[0].path);
    assert.throws(() => core.open(image, -2, ["10", "zz", "0", "0", "0"]), /Level Stop "zz" is not a hexadecimal number/);
    assert.throws(() => core.open(image, -2, ["-10", "20", "0", "0", "0"]), /negative/);
  });
});
