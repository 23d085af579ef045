// Drives the browser build in headless Chromium as a player does: real clicks
// and keys on the page, found through the game's probe (app/web_probe.h).
// Shared by the browser test and the browser frame-rate benchmark.
"use strict";

const puppeteer = require("puppeteer-core");

const kChromiumArgs = [
  "--no-sandbox",
  "--use-gl=angle",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--autoplay-policy=no-user-gesture-required",
  "--disable-background-timer-throttling",
  "--disable-renderer-backgrounding",
  "--disable-dev-shm-usage",
];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function launch(width, height, userDataDir, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.RIDGEWAY_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir,
    args: kChromiumArgs.concat([`--window-size=${width},${height}`], extraArgs),
  });
}

class GamePage {
  constructor(page, log) {
    this.page = page;
    this.log = log;
  }

  static async open(browser, url, width, height, log) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, hasTouch: true });
    const game = new GamePage(page, log);
    page.on("console", (m) => game.log(`page: ${m.text()}`));
    page.on("pageerror", (e) => game.log(`page error: ${e.message}`));
    await page.goto(url);
    return game;
  }

  async probe(query) {
    const text = await this.page.evaluate(
      (q) => (window.Module && Module.calledRun && Module.ccall ? Module.ccall("ridgeway_probe", "string", ["string"], [q]) : null),
      query);
    return text ? JSON.parse(text) : null;
  }
  async state() {
    const s = await this.probe("state");
    return s && !s.error ? s : null;
  }

  // Polls `test` (given the game's state) until it holds; throws naming `what` after `seconds`.
  async until(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < end) {
      last = await this.state();
      if (last && (await test(last))) return last;
      await sleep(100);
    }
    throw new Error(`${what} did not happen within ${seconds} s (last state: ${JSON.stringify(last)})`);
  }
  async scene(name, seconds) {
    return this.until(`the scene "${name}"`, (s) => s.scene === name, seconds);
  }

  // Clicks the button bound to `binding` once it is there, as the mouse does.
  async press(binding, seconds = 15) {
    const at = await this.buttonAt(binding, seconds);
    await this.page.mouse.click(at.x, at.y);
  }
  // Taps it with a finger on the touch screen.
  async tap(binding, seconds = 15) {
    const at = await this.buttonAt(binding, seconds);
    await this.page.touchscreen.tap(at.x, at.y);
  }
  async buttonAt(binding, seconds) {
    let at = null;
    await this.until(`a button for ${binding}`, async () => {
      at = await this.probe(`button ${binding}`);
      return at && at.found;
    }, seconds);
    return at;
  }
  async clickObject(path, seconds = 15) {
    let at = null;
    await this.until(`the object ${path}`, async () => {
      at = await this.probe(`object ${path}`);
      return at && at.found;
    }, seconds);
    await this.page.mouse.click(at.x, at.y);
  }

  // A screenshot saved to `file`, with the number of distinct colours in it (the browser decodes it).
  async screenshot(file) {
    const png = await this.page.screenshot({ path: file, type: "png" });
    const colours = await this.page.evaluate(async (b64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + b64;
      await image.decode();
      const c = document.createElement("canvas");
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext("2d");
      g.drawImage(image, 0, 0);
      const data = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return seen.size;
    }, Buffer.from(png).toString("base64"));
    return colours;
  }

  // Frames drawn and game seconds passed over `seconds` of wall time.
  async measure(seconds) {
    const before = await this.state();
    const started = Date.now();
    await sleep(seconds * 1000);
    const after = await this.state();
    const wall = (Date.now() - started) / 1000;
    return {
      wallSeconds: wall,
      fps: (after.frames - before.frames) / wall,
      gameRate: (after.gameSeconds - before.gameSeconds) / wall,
      realRate: (after.realSeconds - before.realSeconds) / wall,
    };
  }
}

module.exports = { launch, GamePage, sleep };
