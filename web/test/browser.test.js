// The browser build played in the system's chromium, headless, with a touch screen: the consent
// screen, the main menu, a purchase kept over a reload, a day level played by touch (move with
// one thumb while firing with the other), an input script, the offline start and the page shown
// without WebGL 2. Each step leaves a screenshot in build-web/screenshots/.
//   node --test web/test/   (make test-web builds the page first)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.GS_WEB_DIR || path.join(root, "build-web");
const shots = path.join(site, "screenshots");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const figures = {};

let server, origin, browser, profile;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = spawn("python3", [path.join(root, "scripts/web_serve.py"), site, "--port", "0", "--quiet"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  origin = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(String(d));
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error(`the page server stopped (${code})`)));
  });
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
  writeFileSync(path.join(site, "web-figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log("figures:", JSON.stringify(figures));
});

// A fresh profile: no saves, no offline cache, nothing from an earlier run.
async function launch() {
  profile = mkdtempSync(path.join(tmpdir(), "grimshot-chromium-"));
  const args = [
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--window-size=1280,720",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One tab of the game, seen through what its screen shows (the page hooks of app/page_hooks.h)
// and played with touches.
class Game {
  static async open(query = "", setup, { started = true } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true });
    const game = new Game(page);
    if (setup) await setup(page);
    await game.load(query, started);
    return game;
  }
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.touches = new Map();
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push("page error: " + e.message));
  }
  async load(query = "", started = true) {
    this.lines.length = 0;
    await this.page.goto(origin + "/" + query, { waitUntil: "load" });
    if (!started) return;
    await this.page.waitForFunction(() => window.Module && Module.gameStarted, { timeout: 120000, polling: 100 });
    this.cdp ??= await this.page.createCDPSession();
  }
  async reload() {
    this.lines.length = 0;
    await this.page.reload({ waitUntil: "load" });
    await this.page.waitForFunction(() => window.Module && Module.gameStarted, { timeout: 120000, polling: 100 });
  }
  inspect(p) {
    return this.page.evaluate((p) => JSON.parse(Module.ccall("gs_inspect", "string", ["string"], [p])), p);
  }
  async store() {
    const dump = await this.page.evaluate(() => Module.ccall("gs_store_dump", "string", [], []));
    return Object.fromEntries(dump.split("\n").filter(Boolean).map((l) => [l.slice(0, l.indexOf("=")), l.slice(l.indexOf("=") + 1)]));
  }
  async shown(p) {
    const o = await this.inspect(p);
    return o.found && o.shown;
  }
  // Waits for `p` on screen; a full-screen advert in the way is closed as a player would, once
  // it shows its close button.
  async waitShown(p, ms = 60000) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (await this.shown(p)) return;
      await this.clearAdvert();
      await sleep(100);
    }
    await this.screenshot("failed-" + p.replaceAll("/", "_"));
    throw new Error(`${p} not shown after ${ms / 1000} s; last lines:\n${this.lines.slice(-15).join("\n")}`);
  }
  async waitLine(text, ms = 60000) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (this.lines.some((l) => l.includes(text))) return;
      await sleep(100);
    }
    throw new Error(`no line "${text}" after ${ms / 1000} s; last lines:\n${this.lines.slice(-15).join("\n")}`);
  }
  // Lets the game run `n` whole frames: a screen shown this frame starts its scripts on the next,
  // and a frame of a slow software renderer can take longer than any fixed sleep. A tab in the
  // background gets no frames: then it gives up after `ms`.
  frames(n = 3, ms = 10000) {
    return this.page.evaluate(
      (n, ms) =>
        new Promise((resolve) => {
          const tick = () => (n-- > 0 ? requestAnimationFrame(tick) : resolve());
          tick();
          setTimeout(resolve, ms);
        }),
      n,
      ms,
    );
  }
  async firstShown(paths) {
    for (const p of paths) if (await this.shown(p)) return p;
    return null;
  }
  // The middle of an object's rectangle in page pixels: the game's rectangles are in drawable
  // pixels from the bottom left.
  async point(p) {
    const o = await this.inspect(p);
    assert.ok(o.found && o.shown && o.rect, `${p} is not on screen`);
    const [x0, y0, x1, y1] = o.rect;
    return this.page.evaluate(
      (x, y) => {
        const c = document.getElementById("canvas");
        const s = c.clientWidth / c.width;
        return { x: x * s, y: (c.height - y) * s };
      },
      (x0 + x1) / 2,
      (y0 + y1) / 2,
    );
  }
  // An advert over the screen takes every touch: a player closes it first.
  async clearAdvert() {
    for (let i = 0; i < 100 && (await this.shown(ADVERT)); ++i) {
      if (await this.shown(ADVERT_CLOSE)) {
        await this.screenshot("advert");
        // It may have gone by itself since: then there is nothing to close.
        await this.tap(ADVERT_CLOSE).catch(() => {});
      } else {
        await sleep(100);
      }
    }
  }
  async tap(p, { settle = 400 } = {}) {
    if (p !== ADVERT_CLOSE) await this.clearAdvert();
    const at = await this.point(p);
    await this.page.touchscreen.tap(at.x, at.y);
    await sleep(settle);
    await this.frames(2);
  }
  // Fingers that stay down: each call sends every finger still touching, as a screen does.
  async touch(type, id, at) {
    if (type === "touchEnd") this.touches.delete(id);
    else this.touches.set(id, at);
    const touchPoints = [...this.touches].map(([tid, q]) => ({ x: q.x, y: q.y, id: tid, radiusX: 8, radiusY: 8, force: 1 }));
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async screenshot(name) {
    await this.page.screenshot({ path: path.join(shots, name + ".png") });
  }
  async close() {
    await this.page.close();
  }
}

const GUN_LIST = "Canvas/GunList";
const ADVERT = "AdsManager/HouseAdvertCanvas/Advert";
const ADVERT_CLOSE = ADVERT + "/Close";

// Solo, Play, the day campaign: up to the day levels.
async function toLevelPage(g) {
  await g.waitShown("Canvas/SoloButton");
  await g.frames();
  if (await g.shown("Canvas/StoryPanel/CloseStory")) {
    await g.tap("Canvas/StoryPanel/CheckBox");
    await g.tap("Canvas/StoryPanel/CloseStory");
  }
  await g.tap("Canvas/SoloButton");
  await g.waitShown("Canvas/PlayButton");
  await g.tap("Canvas/PlayButton");
  await g.waitShown("Canvas/ModePage/DayButton");
  await g.tap("Canvas/ModePage/DayButton");
  await g.waitShown("Canvas/ModePage/NextButton");
  await g.tap("Canvas/ModePage/NextButton");
  await g.waitShown("Canvas/LevelPage/DayGrid/Level0");
}

// On to level 0's gun-selection screen.
async function toGunSelection(g) {
  await toLevelPage(g);
  await g.tap("Canvas/LevelPage/DayGrid/Level0");
  await g.waitShown("Canvas/LevelPage/ContinueButton");
  await g.tap("Canvas/LevelPage/ContinueButton");
  await g.waitShown(GUN_LIST);
  await g.frames();
  await sleep(500);
}

// The first object shown under `root` (depth first) that `test` accepts.
async function findShown(g, root, test) {
  const o = await g.inspect(root);
  if (!o.found || !o.shown) return null;
  if (test(o)) return root;
  for (const c of o.children) {
    const hit = await findShown(g, root + "/" + c, test);
    if (hit) return hit;
  }
  return null;
}

const cash = async (g) => Number((await g.inspect("Canvas/CashPanel/Cash")).text);

test("the page plays, keeps its saves and starts offline", { timeout: 900000 }, async (t) => {
  const g = await Game.open();
  let boughtGun = -1;
  let cashAfterBuying = -1;

  await t.test("the page loads and shows the consent screen", async () => {
    await g.waitShown("Canvas/ConsentPanel/AcceptButton");
    figures.consentScreenMs = Math.round(await g.page.evaluate(() => performance.now()));
    await sleep(300);
    await g.screenshot("01-consent");
  });

  await t.test("a tap on Accept reaches the main menu", async () => {
    await g.tap("Canvas/ConsentPanel/AcceptButton");
    await g.waitShown("Canvas/SoloButton");
    await g.waitLine('loading "MainMenu"');
    await g.screenshot("02-main-menu");
  });

  await t.test("after a reload the consent is not asked again", async () => {
    await g.reload();
    await g.waitShown("Canvas/SoloButton");
    assert.equal(await g.shown("Canvas/ConsentPanel/AcceptButton"), false);
    await g.screenshot("03-main-menu-after-reload");
  });

  await t.test("a gun bought is still owned, and the cash still spent, after a reload", async () => {
    // A balance to shop with, as the desktop's --set gives it.
    await g.load("?set=Cash=20000");
    await toGunSelection(g);
    const before = await cash(g);
    assert.equal(before, 20000);
    for (let n = 0; n < 12 && boughtGun < 0; ++n) {
      const gun = `${GUN_LIST}/Gun${n}`;
      if (!(await g.shown(gun)) || !(await g.shown(gun + "/Lock"))) continue;
      await g.tap(gun);
      if (!(await g.shown("Canvas/BuyButton"))) continue;
      const price = Number((await g.inspect("Canvas/PricePanel/PriceText")).text);
      if (!(price > 0 && price <= before)) continue;
      await g.tap("Canvas/BuyButton", { settle: 800 });
      assert.equal(await g.shown(gun + "/Lock"), false, "the lock goes once bought");
      cashAfterBuying = await cash(g);
      assert.equal(cashAfterBuying, before - price);
      boughtGun = n;
    }
    assert.ok(boughtGun >= 0, "no locked gun to buy");
    await g.screenshot("04-gun-bought");
    // The store's copy into IndexedDB runs after every write; the page reloads once it is done.
    await g.page.waitForFunction(() => !Module.storeSync.pending && Module.storeSync.saved > 0, { timeout: 10000, polling: 100 });
    const saved = await g.store();
    await g.load();
    assert.deepEqual(await g.store(), saved);
    await toGunSelection(g);
    assert.equal(await cash(g), cashAfterBuying);
    assert.equal(await g.shown(`${GUN_LIST}/Gun${boughtGun}/Lock`), false);
    await g.screenshot("05-gun-kept-after-reload");
  });

  await t.test("a store-page link opens in a new tab and the game stays", async () => {
    await g.load();
    await toLevelPage(g);
    const known = new Set(browser.targets());
    const opened = browser.waitForTarget((tg) => tg.type() === "page" && !known.has(tg), { timeout: 60000 });
    await g.tap("Canvas/LevelPage/AdNo1");
    await g.waitLine("open address https://");
    const tab = await opened;
    assert.ok(tab, "no new tab");
    assert.ok(g.page.url().startsWith(origin));
    assert.ok(await g.shown("Canvas/LevelPage/DayGrid/Level0"));
    await (await tab.page())?.close();
    await g.page.bringToFront();
  });

  await t.test("touches play day level 0: the stick walks while the fire button shoots", async () => {
    await g.load();
    await toGunSelection(g);
    await g.tap(`${GUN_LIST}/Gun${boughtGun}`);
    await g.tap("Canvas/StartButton");
    if (await g.shown("Canvas/RecommenedGun/PlayAnyway")) await g.tap("Canvas/RecommenedGun/PlayAnyway");
    await g.waitShown("Canvas/ObjectivePanel/SkipButton", 120000);
    await sleep(1500);
    await g.screenshot("06-briefing");
    await g.tap("Canvas/ObjectivePanel/SkipButton");
    await g.waitShown("Canvas/HUD", 30000);
    await sleep(500);
    const hud = await g.firstShown(["Canvas/HUD/TouchControls", "Player/Hud"]);
    assert.ok(hud, "no touch controls on screen");
    const stick = hud + "/MoveStick";
    const fire = hud + "/FireButton";
    await g.waitShown(fire, 30000);
    await sleep(1500);
    await g.screenshot("07-play");

    // A hidden tab stops the level's clock and its sound; back in view, both go on. Checked
    // first, while nothing in the level can end it.
    const setHidden = (hidden) =>
      g.page.evaluate((hidden) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    const clock = async () => (await g.inspect("Canvas/HUD/Timer")).text;
    await setHidden(true);
    await sleep(300);
    const stopped = await clock();
    await sleep(2500);
    assert.equal(await clock(), stopped, "the level's clock ran on in a hidden tab");
    assert.notEqual(await g.page.evaluate(() => Module.SDL2?.audioContext?.state), "running");
    await setHidden(false);
    // Back in view the clock goes on; on a slow software renderer a game second can take a while.
    let resumed = stopped;
    for (const t0 = Date.now(); resumed === stopped && Date.now() - t0 < 60000; ) {
      await g.frames(1);
      resumed = await clock();
    }
    if (resumed === stopped) {
      const gp = (await g.inspect("GameController")).components.GamePlay ?? {};
      const state = Object.fromEntries(Object.entries(gp).filter(([k]) => /time|started|check|Level|paused/i.test(k)));
      await g.screenshot("failed-clock");
      console.log("# game state: " + JSON.stringify(state));
      console.log("# last game lines:\n# " + g.lines.slice(-40).join("\n# "));
    }
    assert.notEqual(resumed, stopped, "the level's clock did not go on");

    // The gun in hand: the one shown of the player's weapons, and the rounds it has left.
    const gun = await findShown(g, "Player", (o) => "WeaponBehavior" in o.components);
    assert.ok(gun, "no gun in the player's hands");
    const ammo = async () => {
      const { bulletsLeft, ammo } = (await g.inspect(gun)).components.WeaponBehavior;
      return `${bulletsLeft}/${ammo}`;
    };
    const ammoBefore = await ammo();
    const start = (await g.inspect("Player")).position;
    const at = await g.point(stick);
    // Left thumb down on the stick and pushed forward...
    await g.touch("touchStart", 1, at);
    for (let i = 1; i <= 5; ++i) {
      await g.touch("touchMove", 1, { x: at.x, y: at.y - 14 * i });
      await sleep(50);
    }
    await sleep(800);
    // ...while the right thumb holds the fire button.
    await g.touch("touchStart", 2, await g.point(fire));
    await sleep(1200);
    await g.screenshot("08-walk-and-fire");
    await g.touch("touchEnd", 2);
    await sleep(400);
    await g.touch("touchEnd", 1);
    await sleep(300);
    const end = (await g.inspect("Player")).position;
    const walked = Math.hypot(end[0] - start[0], end[2] - start[2]);
    assert.ok(walked > 0.5, `walked only ${walked.toFixed(2)} m`);
    assert.notEqual(await ammo(), ammoBefore, "the ammo counter did not change");

    // The frame rate while the level plays, with no input.
    const fps = await g.page.evaluate(
      () =>
        new Promise((resolve) => {
          let frames = 0;
          const t0 = performance.now();
          const tick = () => {
            ++frames;
            if (performance.now() - t0 < 5000) requestAnimationFrame(tick);
            else resolve((frames * 1000) / (performance.now() - t0));
          };
          requestAnimationFrame(tick);
        }),
    );
    figures.dayLevel0Fps = Math.round(fps * 10) / 10;

  });

  await t.test("?script=NAME plays one of the game's input scripts", async () => {
    await g.load("?script=skip_briefing&scene=GamePlay&set=SelectedLevel=3");
    await g.waitShown("Canvas/HUD", 120000);
    await g.screenshot("09-script");
    await g.waitLine("grimshot: script finished", 120000);
    // The script ends with quit: the page says the game has closed instead of a frozen frame.
    assert.match(await g.page.$eval("#problem", (e) => (e.hidden ? "" : e.textContent)), /has closed/);
  });

  await t.test("a damaged store is set aside and play starts from defaults", async () => {
    await g.load();
    await g.page.evaluate(() => {
      Module.FS.writeFile("/save/settings.db", "these are not the saves you are looking for");
      Module.flushStore();
    });
    await g.page.waitForFunction(() => !Module.storeSync.pending, { timeout: 10000, polling: 100 });
    await g.load();
    await g.waitShown("Canvas/ConsentPanel/AcceptButton");
    await g.waitLine("is damaged");
    assert.ok(g.lines.some((l) => /settings\.db is damaged .*set it aside as \/save\/settings\.db\.corrupt-/.test(l)), g.lines.join("\n"));
    assert.ok((await g.page.evaluate(() => Module.FS.readdir("/save"))).some((f) => f.startsWith("settings.db.corrupt-")));
    await g.screenshot("10-damaged-store");
    await g.tap("Canvas/ConsentPanel/AcceptButton");
    await g.waitShown("Canvas/SoloButton");
  });

  await t.test("once loaded, the game starts with no network", async () => {
    await g.page.waitForFunction(
      async () => (await navigator.serviceWorker.ready) && (await caches.keys()).some((k) => k.startsWith("grimshot-")),
      { timeout: 30000, polling: 200 },
    );
    await g.page.setOfflineMode(true);
    await g.load();
    await g.waitShown("Canvas/SoloButton");
    await g.screenshot("11-offline");
    await g.page.setOfflineMode(false);
  });

  await g.close();
});

test("without WebGL 2 the page says what is missing", async () => {
  const g = await Game.open(
    "",
    (page) =>
      page.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === "webgl2" ? null : real.call(this, kind, ...rest);
        };
      }),
    { started: false },
  );
  const text = await g.page.$eval("#problem", (e) => (e.hidden ? "" : e.textContent));
  assert.match(text, /needs WebGL 2/);
  assert.equal(await g.page.evaluate(() => !!document.querySelector('script[src="grimshot.js"]')), false);
  await g.screenshot("12-no-webgl2");
  await g.close();
});
