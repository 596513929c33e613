// Debian's chromium, headless, driven by playwright-core: the page opened from disk as a user
// opens it, with every request it makes counted.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { chromium } from "playwright-core";

import { buildDir, pagePath } from "./fixtures.mjs";

const kChromium = process.env.MIRK_CHROMIUM ?? "/usr/bin/chromium";

// Flags for a closed machine: no sandbox (the tests may run as root), and none of the browser's
// own connections, which would only be refused here.
const kFlags = ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--disable-default-apps", "--disable-extensions"];

// The page as a browser without the File System Access API shows it (Save downloads), unless
// `init` (a function run in the page before its script, given `initArg`) sets the API up as a
// test needs it.
function withoutFileSystemAccess() {
  for (const name of ["showOpenFilePicker", "showSaveFilePicker"]) {
    delete Window.prototype[name];
    delete window[name];
  }
}

export async function openPage({ width = 1280, height = 900, init = withoutFileSystemAccess,
                                initArg = undefined } = {}) {
  const profile = fs.mkdtempSync(path.join(buildDir, "web-tests", "profile-"));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium, headless: true, args: kFlags, viewport: { width, height }, acceptDownloads: true,
  });
  await browser.addInitScript(init, initArg);
  const page = browser.pages()[0] ?? await browser.newPage();
  const requests = [];
  const errors = [];
  browser.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`file://${pagePath}`);
  await page.waitForSelector("body[data-ready='true']");
  return {
    page,
    errors,
    // Every request but the page's own file.
    requests: () => requests.filter((url) => url !== `file://${pagePath}`),
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Closes the browser of openPage; fails when the page made a request beyond its own file or threw.
export async function closeChecked(browser) {
  const requests = browser.requests();
  const errors = browser.errors;
  await browser.close();
  assert.deepEqual(requests, [], "the page made requests");
  assert.deepEqual(errors, [], "the page threw");
}

// Opens a ROM through the page's chooser and waits until the page says it opened it.
export async function openRom(page, file) {
  await chooseFile(page, "label[for='rom-file']", file);
  await page.waitForFunction((name) => document.getElementById("message").textContent === `Opened ${name}`,
    path.basename(file));
}

// Opens a file through the file chooser a click on `label` brings up, as a user does.
export async function chooseFile(page, label, file) {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click(label)]);
  await chooser.setFiles(file);
}

// The bytes of the download that `action` starts.
export async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent("download"), action()]);
  return { name: download.suggestedFilename(), bytes: new Uint8Array(fs.readFileSync(await download.path())) };
}
