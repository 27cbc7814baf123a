// The browser build in headless Chromium (run by scripts/web-test.sh): serves build-web/ on
// 127.0.0.1, starts a korvane-server there and opens the page as a phone (touch, portrait) with the
// server's WebSocket port. Through the menus' buttons it opens the world highscores (a score put
// over TCP must be in them), chooses Polish in the settings, starts a game (agreeing to the privacy
// policy a first run asks for), holds the right half to launch the ball, shakes the phone, pauses
// with the browser's back and continues, taps the flippers one finger and two fingers at a time,
// then reloads and checks that config.dat and the language came back from IndexedDB; last, a page
// whose table scene is broken must show the game's error. Fails on any other console error or
// uncaught exception; takes screenshots and prints the time to the menu and the frame rate.
// Arguments: build-web/, the screenshot folder, korvane-server and korvane-scores.
"use strict";
const { execFileSync, spawn } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

const [root, shots, serverBinary, scoresBinary] = process.argv.slice(2);
const WIDTH = 540, HEIGHT = 960;
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const MENU_TIMEOUT_MS = 60000;
const WIDGET_TIMEOUT_MS = 20000;
// The states of a game from the coin drop on; the menus' states are not among them.
const GAME_STATES = new Set(["STATE_INSERT_COIN", "STATE_WARM_UP", "STATE_COUNTDOWN", "STATE_PLAY"]);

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

// A real korvane-server on 127.0.0.1 with its TCP and WebSocket ports, its database in directory.
function startServer(directory) {
  const child = spawn(serverBinary, ["--bind", "127.0.0.1", "--port", "0", "--web-port", "0",
                                     "--db", path.join(directory, "scores.db")],
                      { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill("SIGTERM");
      reject(new Error("korvane-server did not start: " + log));
    }, 10000);
    const take = chunk => {
      log += chunk;
      const web = /listening for WebSocket on 127\.0\.0\.1:(\d+)/.exec(log);
      const tcp = /listening on 127\.0\.0\.1:(\d+),/.exec(log);
      if (web && tcp) {
        clearTimeout(timer);
        resolve({ child, webPort: Number(web[1]), tcpPort: Number(tcp[1]) });
      }
    };
    child.stdout.on("data", take);
    child.stderr.on("data", take);
    child.on("exit", code => reject(new Error(`korvane-server ended (${code}): ${log}`)));
  });
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

async function main() {
  const server = await serve(root);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvane-web-test-"));
  const scores = await startServer(scratch);
  // A score put over TCP must show in the browser's world table, which it reads over WebSocket.
  const NICK = "WebTester";
  execFileSync(scoresBinary, ["--host", "127.0.0.1", "--port", String(scores.tcpPort), "put", NICK, "4321"],
               { stdio: ["ignore", "pipe", "pipe"] });
  const url = `http://127.0.0.1:${server.address().port}/korvane.html?server-host=127.0.0.1:${scores.webPort}`;
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "chromium", args });
  const problems = [];
  const lines = [];
  let page = null;
  try {
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, hasTouch: true,
                                               isMobile: true, deviceScaleFactor: 1 });
    page = await context.newPage();
    page.on("console", message => {
      lines.push(message.text());
      if (message.type() === "error") problems.push("console error: " + message.text());
    });
    page.on("pageerror", error => problems.push("uncaught: " + error));

    // The game's own view of itself: its --report JSON (null before the table runs).
    const report = () => page.evaluate(() => {
      const text = typeof Module != "undefined" && Module.calledRun ? UTF8ToString(Module._korvane_report()) : "";
      return text ? JSON.parse(text) : null;
    });
    const state = async () => ((await report()) || {}).state || "";
    const waitFor = async (accept, timeout, what) => {
      const start = Date.now();
      for (;;) {
        const now = await report();
        if (now && accept(now)) return now;
        if (Date.now() - start > timeout) {
          throw new Error(`no ${what} after ${timeout} ms (state "${now && now.state}", shown: ` +
                          JSON.stringify(now && now.hud.map(w => w.object + " " + w.text)) + ")");
        }
        await page.waitForTimeout(100);
      }
    };
    const shownText = (now, object) => {
      const widget = now.hud.find(w => w.object === object);
      return widget ? widget.text : null;
    };
    // A widget's centre in page pixels, or null while it is not on the screen.
    const widgetPoint = object => page.evaluate(object => {
      const point = ccall("korvane_widget_point", "string", ["string"], [object]);
      if (!point) return null;
      const canvas = Module.canvas, scale = canvas.getBoundingClientRect().width / canvas.width;
      const [x, y] = point.split(" ").map(Number);
      return { x: x * scale, y: y * scale };
    }, object);

    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i })) });
    const hold = async (points, millis) => {
      await touch("touchStart", points);
      await page.waitForTimeout(millis);
      await touch("touchEnd", []);
    };
    // Taps a button once it is shown and has come to rest (buttons slide in).
    const tap = async object => {
      let last = null;
      const start = Date.now();
      for (;;) {
        const now = await report();
        const point = now && shownText(now, object) !== null ? await widgetPoint(object) : null;
        if (point && last && Math.abs(point.x - last.x) < 0.5 && Math.abs(point.y - last.y) < 0.5) {
          await hold([point], 150);
          return;
        }
        last = point;
        if (Date.now() - start > WIDGET_TIMEOUT_MS) {
          throw new Error(`${object} not shown (state "${now && now.state}", shown: ` +
                          JSON.stringify(now && now.hud.map(w => w.object)) + ")");
        }
        await page.waitForTimeout(250);
      }
    };
    const shot = name => page.screenshot({ path: path.join(shots, name + ".png") });
    const PLAY = "/HUD/menuButtonPlay";

    const opened = Date.now();
    await page.goto(url);
    const menu = await waitFor(r => r.state === "STATE_MAIN_MENU" && shownText(r, PLAY),
                               MENU_TIMEOUT_MS, "main menu");
    const menuSeconds = (Date.now() - opened) / 1000;
    const englishPlay = shownText(menu, PLAY);
    await page.waitForTimeout(1000);
    await shot("1-menu");

    // The world highscores, from the server through the page's WebSocket.
    await tap("/HUD/menuButtonHighscores");
    await waitFor(r => r.state === "STATE_HIGHSCORES" && r.hud.some(w => w.text.includes(NICK)),
                  WIDGET_TIMEOUT_MS, `world highscores with ${NICK}`);
    await page.waitForTimeout(1000);
    await shot("2-highscores");
    await tap("/HUD/backButtonAnchor/backButtonCloseHighscores");
    await waitFor(r => r.state === "STATE_MAIN_MENU" && shownText(r, PLAY), WIDGET_TIMEOUT_MS, "menu again");

    // Polish, chosen through the settings; the menu comes back in it.
    await tap("/HUD/menuButtonSettings");
    await tap("/HUD/menuButtonLanguage");
    await tap("/HUD/menuButtonLangPL");
    await tap("/HUD/backButtonAnchor/backButtonCloseSettings");
    const polishMenu = await waitFor(r => shownText(r, PLAY) && shownText(r, PLAY) !== englishPlay,
                                     WIDGET_TIMEOUT_MS, "menu in Polish");
    const polishPlay = shownText(polishMenu, PLAY);
    await page.waitForTimeout(1000);
    await shot("3-menu-polish");

    // A first run asks for the privacy policy's consent before its first game.
    await tap(PLAY);
    await tap("/HUD/menuButtonPrivacyPolicyAgree");
    await waitFor(r => GAME_STATES.has(r.state), WIDGET_TIMEOUT_MS, "game after Play");
    const playing = await waitFor(r => r.state === "STATE_PLAY", WIDGET_TIMEOUT_MS, "STATE_PLAY");
    check(playing.games_started === 1, `games_started ${playing.games_started}`);
    await page.waitForTimeout(1000);
    await shot("4-game");

    // The right half pulls the plunger while held; letting go shoots the ball up the lane. A strong
    // shake of the phone (devicemotion, 2.5 g sideways) then nudges the table, but only once the ball
    // is in play: on a slow machine the game can run slower than real time, the pull is shorter and
    // the ball may roll back to the plunger, so the ball is shot again until a shake nudges.
    const resting = (await report()).max_ball_speed;
    const nudges = () => page.evaluate(() => Module._korvane_nudges());
    let launched = null;
    for (let attempt = 0; attempt < 3 && (await nudges()) === 0; attempt++) {
      await hold([{ x: WIDTH * 0.75, y: HEIGHT * 0.6 }], 2000);
      if (!launched) {
        launched = await waitFor(r => r.max_ball_speed > resting + 5, 10000, "ball launched");
        await page.waitForTimeout(500);
        await shot("5-launched");
      }
      for (let i = 0; i < 30 && (await nudges()) === 0; i++) {
        await page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
          accelerationIncludingGravity: { x: 24, y: 0, z: 9.8 }, interval: 16 })));
        await page.waitForTimeout(200);
      }
    }
    check((await nudges()) > 0, "no nudge after three launches, each followed by 6 s of shakes");

    // The browser's back (a phone's back gesture) pauses the game and the page stays.
    await page.goBack();
    await waitFor(r => r.state === "STATE_PAUSED", WIDGET_TIMEOUT_MS, "pause after the browser's back");
    check(page.url() === url, `the page left for ${page.url()}`);
    await page.waitForTimeout(1000);
    await shot("6-paused");
    await tap("/HUD/menuButtonContinueGame");
    await waitFor(r => r.state === "STATE_PLAY", WIDGET_TIMEOUT_MS, "play after Continue");

    // Flippers: each half alone, then both fingers at once, which must raise both halves' flippers
    // (each flipper plays its up sound as it rises).
    const left = { x: WIDTH * 0.2, y: HEIGHT * 0.85 }, right = { x: WIDTH * 0.8, y: HEIGHT * 0.85 };
    const ups = async () => ((await report()).sounds.upSpeaker || 0);
    const raised = async (points, shotName) => {
      const before = await ups();
      await touch("touchStart", points);
      await page.waitForTimeout(400);
      if (shotName) await shot(shotName);
      await touch("touchEnd", []);
      await page.waitForTimeout(300);
      return (await ups()) - before;
    };
    const leftUps = await raised([left]), rightUps = await raised([right]);
    const bothUps = await raised([left, right], "7-both-flippers");
    check(leftUps > 0 && rightUps > 0 && bothUps === leftUps + rightUps,
          `flippers raised: left ${leftUps}, right ${rightUps}, both fingers ${bothUps}`);
    const flipped = await report();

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

    // config.dat (the language in it) must come back from IndexedDB.
    await page.waitForTimeout(1000);
    lines.length = 0;
    await page.reload();
    const reloaded = await waitFor(r => r.state === "STATE_MAIN_MENU" && shownText(r, PLAY),
                                   MENU_TIMEOUT_MS, "main menu after reload");
    check(lines.some(line => line.startsWith("config loaded from /korvane-data/config.dat")),
          "config.dat not read back after the reload");
    check(shownText(reloaded, PLAY) === polishPlay,
          `Play reads "${shownText(reloaded, PLAY)}" after the reload, not "${polishPlay}"`);
    await page.waitForTimeout(1000);
    await shot("8-reloaded");
    // An error main reports on the desktop (here a scene file that is not JSON) shows on the page.
    const broken = await context.newPage();
    const script = fs.readFileSync(path.join(root, "korvane.js"), "utf8");
    const entry = /"filename":\s*"[^"]*\/scenes\/table\.json",\s*"start":\s*(\d+),\s*"end":\s*(\d+)/.exec(script);
    check(entry, "table.json not found in the page's data");
    const data = fs.readFileSync(path.join(root, "korvane.data"));
    data.fill(" ", Number(entry[1]), Number(entry[2]));
    data.write("x", Number(entry[1]));
    await broken.route("**/korvane.data", route => route.fulfill({ body: data,
                                                                  contentType: "application/octet-stream" }));
    const reported = [];
    broken.on("console", message => { if (message.type() === "error") reported.push(message.text()); });
    await broken.goto(url);
    await broken.waitForSelector("#status.error", { timeout: MENU_TIMEOUT_MS });
    const shown = await broken.textContent("#status");
    // The browser build catches no exceptions: the parser's own message is the one reported.
    const line = reported.find(line => /^korvane: .*parse.error/.test(line));
    check(line && shown.endsWith(line.replace(/^korvane: /, "")),
          `the broken scene's error: shown "${shown}", logged ${JSON.stringify(reported)}`);
    await broken.screenshot({ path: path.join(shots, "9-error.png") });
    await broken.close();

    console.log(`menu after ${menuSeconds.toFixed(1)} s; ball speed ${resting.toFixed(1)} before the ` +
                `launch, ${launched.max_ball_speed.toFixed(1)} after; flippers raised: left ${leftUps}, ` +
                `right ${rightUps}, both ${bothUps}; ${flipped.state}; ${fps.toFixed(1)} frames/s`);
  } catch (error) {
    problems.push(String(error && error.stack || error));
    if (page) await page.screenshot({ path: path.join(shots, "failed.png") }).catch(() => {});
  } finally {
    await browser.close();
    server.close();
    scores.child.kill("SIGTERM");
    await new Promise(resolve => scores.child.exitCode !== null ? resolve() : scores.child.on("exit", resolve));
    fs.rmSync(scratch, { recursive: true, force: true });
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
