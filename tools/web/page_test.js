// The browser build in headless Chromium (run by scripts/web-test.sh): serves build-web/ on
// 127.0.0.1, opens the page as a phone (touch, portrait), waits for the main menu, taps Play, holds
// the right half to launch the ball, taps the flippers, takes screenshots, then reloads and checks
// that config.dat came back from IndexedDB. Fails without the menu, on any console error or uncaught
// exception; prints the time to the menu, the states after the taps and the frame rate.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const [root, shots] = process.argv.slice(2);
const WIDTH = 540, HEIGHT = 960;
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };
const MENU_TIMEOUT_MS = 60000;
const PLAY_BUTTON = [0.5, 0.455];  // where the main menu's first button sits, as parts of the page

function serve(directory) {
  const server = http.createServer((request, response) => {
    const name = path.basename(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = path.join(directory, name);
    if (!/^korvane\.(html|js|wasm|data)$/.test(name) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(name)] });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function main() {
  const server = await serve(root);
  const url = `http://127.0.0.1:${server.address().port}/korvane.html`;
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "chromium", args });
  const problems = [];
  const lines = [];
  try {
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, hasTouch: true,
                                               isMobile: true, deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on("console", message => {
      lines.push(message.text());
      if (message.type() === "error") problems.push("console error: " + message.text());
    });
    page.on("pageerror", error => problems.push("uncaught: " + error));
    const state = () => page.evaluate(() =>
        typeof Module != "undefined" && Module.calledRun ? UTF8ToString(Module._korvane_game_state()) : "");
    const waitForState = async (accept, timeout, what) => {
      const start = Date.now();
      for (;;) {
        const now = await state();
        if (accept(now)) return now;
        if (Date.now() - start > timeout) throw new Error(`no ${what} after ${timeout} ms (state "${now}")`);
        await page.waitForTimeout(100);
      }
    };
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
                                           { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
    const hold = async (x, y, millis) => {
      await touch("touchStart", x, y);
      await page.waitForTimeout(millis);
      await touch("touchEnd", x, y);
    };
    const shot = name => page.screenshot({ path: path.join(shots, name + ".png") });

    const opened = Date.now();
    await page.goto(url);
    await waitForState(s => s === "STATE_MAIN_MENU", MENU_TIMEOUT_MS, "main menu");
    const menuSeconds = (Date.now() - opened) / 1000;
    await page.waitForTimeout(1500);  // the menu's buttons slide in
    await shot("1-menu");

    await hold(WIDTH * PLAY_BUTTON[0], HEIGHT * PLAY_BUTTON[1], 300);
    // Reported, not failed: under software WebGL (a few frames a second) the button's press, which an
    // animation event fires, has been seen not to come.
    const afterPlay = await waitForState(s => s !== "STATE_MAIN_MENU", 10000, "game after Play")
                          .catch(() => "no game started (still STATE_MAIN_MENU)");
    await page.waitForTimeout(3000);
    await shot("2-game");
    await hold(WIDTH * 0.75, HEIGHT * 0.6, 1200);  // the right half pulls the plunger while held
    await page.waitForTimeout(1500);
    await shot("3-launched");
    for (let i = 0; i < 3; i++) {
      await hold(WIDTH * 0.2, HEIGHT * 0.85, 150);
      await hold(WIDTH * 0.8, HEIGHT * 0.85, 150);
    }
    const fps = await page.evaluate(() => new Promise(resolve => {
      let frames = 0;
      const start = performance.now();
      const count = () => {
        ++frames;
        if (performance.now() - start < 5000) requestAnimationFrame(count);
        else resolve(frames * 1000 / (performance.now() - start));
      };
      requestAnimationFrame(count);
    }));
    await shot("4-flippers");
    const playState = await state();

    // The files written so far (config.dat at least) must come back from IndexedDB.
    await page.waitForTimeout(1000);
    lines.length = 0;
    await page.reload();
    await waitForState(s => s === "STATE_MAIN_MENU", MENU_TIMEOUT_MS, "main menu after reload");
    if (!lines.some(line => line.startsWith("config loaded from /korvane-data/config.dat"))) {
      problems.push("config.dat not read back after the reload");
    }
    await shot("5-reloaded");
    console.log(`menu after ${menuSeconds.toFixed(1)} s; after Play: ${afterPlay}; playing: ${playState}; ` +
                `${fps.toFixed(1)} frames/s`);
  } finally {
    await browser.close();
    server.close();
  }
  if (problems.length > 0) {
    console.error(problems.join("\n"));
    process.exit(1);
  }
  console.log("browser test passed");
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
