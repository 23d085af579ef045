// The browser build's frame rate at 1280 x 720 in headless Chromium (WebGL 2
// on SwiftShader, the CPU): in the main menu, and driving career level 1.
// Also how fast the game's clocks run against the wall there.
// Usage: node frame_rate.cjs URL [SECONDS]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { launch, GamePage, sleep } = require("../../tests/web/game_page.cjs");

const [url, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 10);

function report(where, m) {
  console.log(`${where}: ${m.fps.toFixed(1)} frames a second over ${m.wallSeconds.toFixed(1)} s; ` +
              `real-time clock ${m.realRate.toFixed(3)} s and level clock ${m.gameRate.toFixed(3)} s per second`);
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ridgeway-chromium-"));
  const browser = await launch(1280, 720, profile);
  try {
    const game = await GamePage.open(browser, url, 1280, 720, () => {});
    await game.scene("Profile", 90);
    await game.press("ProfileInput.ProfileName");
    await game.press("ProfileInput.WelcomeContinueButton");
    await game.scene("Main Menu", 30);
    await sleep(1500);
    report("main menu", await game.measure(seconds));
    await game.press("MainMenu.Play");
    await game.press("VehicleSelection.NextBtnFun", 30);
    await game.press("Levelselection.levelSelect", 20);
    await game.press("Levelselection.LoadLevel 1");
    await game.scene("GamePlay", 60);
    await game.press("HudCameraScript.OnclickInfo", 20);
    await sleep(4500);
    await game.page.keyboard.down("ArrowUp");
    await sleep(1000);
    report("career level 1, driving", await game.measure(seconds));
    await game.page.keyboard.up("ArrowUp");
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(`frame rate: ${error.message}`);
  process.exit(1);
});
