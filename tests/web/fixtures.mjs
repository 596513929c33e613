// What the page's tests share: the built page and its module, mirk and Brimmer from the same
// build, scratch folders, and the ROMs the tests open, all made by our own programs.

import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

export const buildDir = process.env.MIRK_BUILD_DIR ?? path.resolve(import.meta.dirname, "../../build");
export const pagePath = path.join(buildDir, "web", "mirk-web.html");

export function readBytes(file) {
  return new Uint8Array(fs.readFileSync(file));
}

// The WebAssembly module as the page carries it.
export function moduleOfPage() {
  const page = fs.readFileSync(pagePath, "utf8");
  const base64 = /const kModuleBase64 = "([A-Za-z0-9+/=]+)"/.exec(page);
  if (!base64) throw new Error(`${pagePath} carries no module`);
  return Buffer.from(base64[1], "base64");
}

export function scratch(name) {
  const folder = path.join(buildDir, "web-tests", name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  return folder;
}

// mirk's standard output; a failure of mirk fails the test.
export function mirk(args) {
  return execFileSync(path.join(buildDir, "mirk"), args, { stdio: ["ignore", "pipe", "pipe"] });
}

// What mirk says on standard error when it refuses (exit 1).
export function mirkFails(args) {
  const run = spawnSync(path.join(buildDir, "mirk"), args, { stdio: ["ignore", "pipe", "pipe"] });
  if (run.status !== 1) throw new Error(`mirk ${args.join(" ")} exited ${run.status}, not 1`);
  return run.stderr.toString();
}

// The offsets of a preset as the page's offset fields take them.
export function hexOffsets(offsets) {
  return offsets.map((value) => value.toString(16).toUpperCase());
}

// The demo ROM, its expanded image, the demo with levels swapped and cleared, and the demo with
// bytes after its end (no known layout) opened with typed offsets: { name, path, typed }.
export function makeRoms(folder, originalOffsets) {
  const demo = path.join(folder, "demo.nes");
  mirk(["demo", demo]);
  execFileSync(path.join(buildDir, "Brimmer"), [demo], { stdio: "ignore" });
  const edited = path.join(folder, "edited.nes");
  fs.copyFileSync(demo, edited);
  mirk(["level", "swap", edited, "1", "2", "--no-backup"]);
  mirk(["level", "clear", edited, "5", "--no-backup"]);
  const longer = path.join(folder, "longer.nes");
  fs.writeFileSync(longer, Buffer.concat([fs.readFileSync(demo), Buffer.alloc(100, 0xEA)]));
  return [
    { name: "demo", path: demo },
    { name: "expanded", path: path.join(folder, "demo_expanded.nes") },
    { name: "edited", path: edited },
    { name: "typed offsets", path: longer, typed: hexOffsets(originalOffsets) },
  ];
}
