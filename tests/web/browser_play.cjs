// The browser build played in headless Chromium: the first start through the
// name entry to the main menu, free coins from the garage's rewarded video,
// a level unlocked, career level 1 driven for a moment; then the page is
// reloaded and the profile (name, coins, unlocked levels) must still be
// there, and quitting leaves the page saying so. The loading page shows its
// progress bar. Each screen is saved as a
// picture and must be a real one. Last, a browser without WebGL 2 is told why
// the game cannot run.
// Usage: node browser_play.cjs URL SHOT_DIR
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { launch, GamePage, sleep } = require("./game_page.cjs");

const [url, shots] = process.argv.slice(2);
const kWidth = 1280, kHeight = 720;
const kName = "Webby";
// A real picture of the game has hundreds of colours; a blank or one-colour page a handful.
const kFewestColours = 200;

let passed = 0, failed = 0;
const log = (line) => { if (process.env.RIDGEWAY_WEB_VERBOSE) console.log(line); };
function check(what, ok, detail = "") {
  console.log(`web: ${ok ? "ok  " : "FAIL"} ${what}${detail ? " (" + detail + ")" : ""}`);
  if (ok) ++passed; else ++failed;
}
async function picture(game, name) {
  const file = path.join(shots, `web-${name}.png`);
  const colours = await game.screenshot(file);
  check(`the ${name} screenshot is a real picture`, colours >= kFewestColours, `${colours} colours, ${file}`);
}

async function firstVisit(game) {
  const start = await game.scene("Profile", 90);
  check("the page boots into the name entry", start.scene === "Profile");
  check("the canvas fills the page", start.window[0] === kWidth && start.window[1] === kHeight,
        `window ${start.window.join("x")}`);
  await sleep(500);
  await picture(game, "name-entry");

  await game.clickObject("/ProfileCanvas/NameEntry/NameField");
  await game.until("the name field taking typing", (s) => s.typing, 10);
  for (let i = 0; i < 12; ++i) await game.page.keyboard.press("Backspace");
  await game.page.keyboard.type(kName, { delay: 30 });
  await game.press("ProfileInput.ProfileName");
  await game.press("ProfileInput.WelcomeContinueButton");
  await game.scene("Splash", 10);
  const menu = await game.scene("Main Menu", 30);
  check("the name entry leads to the main menu", menu.scene === "Main Menu");
  check("the name typed is the profile's", menu.profile === kName, `"${menu.profile}"`);
  const audible = await game.state();
  check("the game has sound", audible.audible === true);
  await sleep(1500);
  await picture(game, "main-menu");

  // The garage's free coins: the rewarded video watched to its end pays.
  await game.press("MainMenu.Play");
  const coinsBefore = (await game.state()).coins;
  await game.press("VehicleSelection.freecoin", 30);
  await game.press("VehicleSelection.Givereward");
  await game.until("the rewarded video", (s) => s.advert !== "", 10);
  await picture(game, "rewarded-video");
  await game.until("the video's close button", (s) => s.advertClosable, 20);
  const close = await game.probe("advertClose");
  await game.page.mouse.click(close.x, close.y);
  const paid = await game.until("the coins of the video", (s) => s.coins > coinsBefore, 10);
  check("the watched video pays coins", paid.coins === coinsBefore + 100, `${coinsBefore} -> ${paid.coins}`);
  await sleep(1000);
  await picture(game, "garage");

  // The career grid: one more level unlocked, then level 1.
  await game.press("VehicleSelection.NextBtnFun");
  await game.press("Levelselection.levelSelect", 20);
  const before = (await game.state()).unlockedLevel;
  await game.press("Levelselection.unlocklevelbutton");
  const unlocked = await game.until("the unlock", (s) => s.unlockedLevel === before + 1, 5);
  await sleep(500);
  await picture(game, "career-levels");
  await game.press('Levelselection.LoadLevel 1');
  await game.scene("GamePlay", 60);
  await game.press("HudCameraScript.OnclickInfo", 20);
  await sleep(4500);  // the countdown
  await game.page.keyboard.down("ArrowUp");
  const run = await game.measure(5);
  await picture(game, "driving");
  await game.page.keyboard.up("ArrowUp");
  const level = await game.state();
  check("career level 1 runs", level.scene === "GamePlay", level.scene);
  // The game's seconds against the wall's, read between frames: off by up to a frame at each end.
  const slack = 0.05 + 2 / Math.max(1, run.fps * run.wallSeconds);
  check("the game's real-time clock keeps the wall's pace", Math.abs(run.realRate - 1) < slack,
        `${run.realRate.toFixed(3)} s a second at ${run.fps.toFixed(1)} fps; level clock ${run.gameRate.toFixed(3)}`);
  await game.page.evaluate(() => Module.ridgewaySaved());
  return { coins: paid.coins, unlockedLevel: unlocked.unlockedLevel };
}

async function returningVisit(game, kept) {
  const back = await game.scene("Profile", 90);
  check("the reloaded page keeps the profile's name", back.profile === kName, `"${back.profile}"`);
  check("the reloaded page keeps the coins", back.coins === kept.coins, `${back.coins}, was ${kept.coins}`);
  check("the reloaded page keeps the unlocked levels", back.unlockedLevel === kept.unlockedLevel,
        `${back.unlockedLevel}, was ${kept.unlockedLevel}`);
  await sleep(800);
  await picture(game, "welcome-back");
  await game.tap("ProfileInput.WelcomeBackContinueButton", 20);
  const menu = await game.scene("Main Menu", 30);
  check("a finger's tap takes the returning player to the main menu", menu.scene === "Main Menu");

  // Escape opens the exit dialog; Yes closes the game and the page says so.
  await sleep(1000);
  await game.page.keyboard.press("Escape");
  await game.press("MainMenu.ExitDialogYesButton");
  const ended = await game.page.waitForSelector("#ended:not([hidden])", { timeout: 20000 }).then(() => true, () => false);
  check("quitting returns to the page", ended);
  await picture(game, "closed");
}

// While the content downloads the page shows how far it has come: the
// content is held back here until the bar has been seen.
async function whileLoading(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ridgeway-chromium-"));
  const browser = await launch(kWidth, kHeight, profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: kWidth, height: kHeight });
    await page.setRequestInterception(true);
    let release = null;
    const held = new Promise((resolve) => { release = resolve; });
    page.on("request", (r) => (r.url().endsWith(".data") ? held.then(() => r.continue()) : r.continue()));
    await page.goto(url);
    await page.waitForFunction(() => Number(document.getElementById("bar").getAttribute("aria-valuenow")) > 0,
                               { timeout: 30000 });
    const shown = await page.$eval("#bar", (e) => Number(e.getAttribute("aria-valuenow")));
    const text = await page.$eval("#status", (e) => e.textContent);
    check("the loading page shows the download's progress", shown > 0 && shown < 100 && text.includes("MB"),
          `${shown}%: ${text}`);
    const game = new GamePage(page, log);
    await picture(game, "loading");
    release();
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Without WebGL 2 the page says so in plain words and downloads nothing.
async function withoutWebGl(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ridgeway-chromium-"));
  const browser = await launch(kWidth, kHeight, profile, ["--disable-3d-apis"]);
  try {
    const page = await browser.newPage();
    let fetched = false;
    page.on("request", (r) => { if (r.url().endsWith(".wasm") || r.url().endsWith(".data")) fetched = true; });
    await page.goto(url);
    const text = await page.$eval("#problem:not([hidden]) #problem-text", (e) => e.textContent).catch(() => "");
    check("without WebGL 2 the page says the game needs it", text.includes("needs WebGL 2"), text.slice(0, 60));
    check("without WebGL 2 nothing is downloaded", !fetched);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ridgeway-chromium-"));
  const browser = await launch(kWidth, kHeight, profile);
  try {
    const game = await GamePage.open(browser, url, kWidth, kHeight, log);
    const kept = await firstVisit(game);
    await game.page.reload();
    await returningVisit(game, kept);
  } catch (error) {
    check("the browser run went through", false, error.message);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  await whileLoading(url).catch((error) => check("the loading page was seen", false, error.message));
  await withoutWebGl(url).catch((error) => check("the page without WebGL 2 was checked", false, error.message));
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})();
