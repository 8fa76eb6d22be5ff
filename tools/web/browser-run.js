// Opens the web build in headless Chromium and drives it over the DevTools protocol: serves the folder on
// 127.0.0.1, loads the page with a phone's screen (portrait, touch, 2x pixels), relays the page's console to
// stdout, and runs its steps in the order given: wait for log lines, tap, check the page's state, take
// screenshots.
//   node tools/web/browser-run.js --dir build/web/app --wait "Scene loaded: Home" --screenshot out.png
//        [--wait LINE] [--tap X,Y (fractions of the page)] [--screenshot FILE]
//        [--check EXPRESSION (JavaScript in the page; the run fails unless it is true)]
//        [--print EXPRESSION (JavaScript in the page, its value printed as JSON)]...
//        [--query "sample=3d"] [--init SCRIPT (JavaScript run in the page before its own)]
//        [--timeout SECONDS (default 600)]
//        [--frames N (animation frames drawn before each tap, check and screenshot, 30)]
// Exits 0 when every step passed (log lines seen in order, checks true, screenshots written); 1 with the reason
// otherwise: a failed check, the timeout, the page aborting, or Chromium ending. Waits are on log lines and
// animation frames, never on time.
// Runs as root only with --no-sandbox (Chromium refuses otherwise), which is passed only then.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const http = require("http");
const WebSocket = require("ws");
const serve = require("./serve.js");

function parseArgs(argv) {
  const options = { steps: [], timeout: 600, frames: 30, query: "" };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`option ${name} needs a value`);
    if (name === "--dir") options.dir = value;
    else if (name === "--wait") options.steps.push({ wait: value });
    else if (name === "--tap") options.steps.push({ tap: value.split(",").map(Number) });
    else if (name === "--screenshot") options.steps.push({ screenshot: value });
    else if (name === "--check") options.steps.push({ check: value });
    else if (name === "--print") options.steps.push({ print: value });
    else if (name === "--query") options.query = value;
    else if (name === "--init") options.init = value;
    else if (name === "--timeout") options.timeout = Number(value);
    else if (name === "--frames") options.frames = Number(value);
    else throw new Error(`unknown option ${name}`);
  }
  if (!options.dir) throw new Error("--dir is needed");
  return options;
}

function findChromium() {
  for (const name of ["/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome"]) {
    if (fs.existsSync(name)) return name;
  }
  throw new Error("no Chromium found (scripts/install-deps web installs it)");
}

function getJson(url, method) {
  return new Promise((resolve, reject) => {
    const request = http.request(url, { method: method || "GET" }, (response) => {
      let body = "";
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () => {
        try { resolve(JSON.parse(body)); } catch (e) { reject(new Error(`bad DevTools answer: ${body}`)); }
      });
    });
    request.on("error", reject);
    request.end();
  });
}

// One DevTools connection: send(method, params) -> result; events to the listeners.
function connect(url) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url, { perMessageDeflate: false });
    let nextId = 1;
    const waiting = new Map();
    const listeners = [];
    socket.on("message", (data) => {
      const message = JSON.parse(data.toString());
      if (message.id && waiting.has(message.id)) {
        const { resolve: done, reject: fail } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) fail(new Error(`${message.error.message}`));
        else done(message.result);
      } else if (message.method) {
        for (const listener of listeners) listener(message.method, message.params);
      }
    });
    socket.on("open", () => resolve({
      send: (method, params) => new Promise((done, fail) => {
        const id = nextId++;
        waiting.set(id, { resolve: done, reject: fail });
        socket.send(JSON.stringify({ id, method, params: params || {} }));
      }),
      on: (listener) => listeners.push(listener),
      close: () => socket.close(),
    }));
    socket.on("error", reject);
  });
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "brello-chromium-"));
  let chromium = null;
  let server = null;
  let finishing = false;
  const finish = (code, text) => {
    if (finishing) return;
    finishing = true;
    if (text) console.log(text);
    if (server) server.close();
    // The profile goes once Chromium has let go of it.
    const done = () => {
      // Chromium's helper processes can still be writing into it for a moment after the browser went; a
      // profile left in the temporary folder must not turn a finished run into a failure.
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      } catch (error) {
        console.log(`Left the browser profile '${profile}' behind: ${error.code || error.message}.`);
      }
      process.exit(code);
    };
    if (chromium && chromium.exitCode === null && chromium.signalCode === null) {
      chromium.removeAllListeners("exit");
      chromium.on("exit", done);
      chromium.kill("SIGKILL");
    } else {
      done();
    }
  };
  let waitingFor = "the page";
  const timer = setTimeout(() => finish(1, `Timed out after ${options.timeout} s waiting for: ${waitingFor}`),
                           options.timeout * 1000);
  timer.unref();

  const address = await new Promise((resolve) => {
    server = serve.start(options.dir, 0, (_, where) => resolve(where));
  });
  const flags = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                 "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run",
                 "--no-default-browser-check", "--disable-background-timer-throttling",
                 "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
                 "--disable-extensions", "--mute-audio", "about:blank"];
  if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
  chromium = spawn(findChromium(), flags, { stdio: ["ignore", "ignore", "pipe"] });
  chromium.on("exit", (code) => finish(1, `Chromium ended (exit ${code}) before the run was over.`));
  const browserUrl = await new Promise((resolve) => {
    let text = "";
    chromium.stderr.on("data", (chunk) => {
      text += chunk.toString();
      const match = /DevTools listening on (ws:\/\/[^\s]+)/.exec(text);
      if (match) resolve(match[1]);
    });
  });
  const port = new URL(browserUrl).port;
  const target = await getJson(`http://127.0.0.1:${port}/json/new?about:blank`, "PUT");
  const page = await connect(target.webSocketDebuggerUrl);

  const lines = [];
  let lineWaiter = null;
  page.on((method, params) => {
    let text = null;
    if (method === "Runtime.consoleAPICalled") {
      text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
    } else if (method === "Runtime.exceptionThrown") {
      const details = params.exceptionDetails;
      text = `[page error] ${details.exception ? details.exception.description : details.text}`;
    }
    if (text === null) return;
    for (const line of text.split("\n")) {
      console.log(`[page] ${line}`);
      lines.push(line);
      if (/^Aborted\(|\[page error\]|RuntimeError/.test(line)) {
        finish(1, `The page failed: ${line}`);
      }
    }
    if (lineWaiter) lineWaiter();
  });
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 405, height: 720, deviceScaleFactor: 2, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
  if (options.init) await page.send("Page.addScriptToEvaluateOnNewDocument", { source: options.init });
  await page.send("Page.navigate", { url: address + (options.query ? `?${options.query}` : "") });

  let seen = 0;
  const waitFor = (wanted) => new Promise((resolve) => {
    const check = () => {
      for (; seen < lines.length; ++seen) {
        if (lines[seen].includes(wanted)) {
          ++seen;
          lineWaiter = null;
          resolve();
          return;
        }
      }
    };
    lineWaiter = check;
    check();
  });
  const frames = (n) => page.send("Runtime.evaluate", {
    expression: `new Promise((done) => { let left = ${n}; const step = () => (--left <= 0 ? done(true) : ` +
                `requestAnimationFrame(step)); requestAnimationFrame(step); })`,
    awaitPromise: true,
  });
  for (const step of options.steps) {
    if (step.wait !== undefined) {
      waitingFor = step.wait;
      await waitFor(step.wait);
      console.log(`Seen: ${step.wait}`);
      continue;
    }
    waitingFor = "animation frames";
    await frames(options.frames);
    if (step.tap) {
      const point = { x: Math.round(405 * step.tap[0]), y: Math.round(720 * step.tap[1]) };
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
      await frames(3);
      await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      console.log(`Tapped at ${point.x},${point.y}`);
    } else if (step.check || step.print) {
      const expression = step.check || step.print;
      const answer = await page.send("Runtime.evaluate", {
        expression: `JSON.stringify((() => (${expression}))())`, returnByValue: true,
      });
      if (answer.exceptionDetails) {
        finish(1, `Failed to evaluate ${expression}: ${answer.exceptionDetails.exception.description}`);
        return;
      }
      const value = answer.result.value === undefined ? "undefined" : answer.result.value;
      if (step.print) {
        console.log(`Value: ${expression} = ${value}`);
      } else if (value !== "true") {
        finish(1, `Check failed: ${step.check} is ${value}`);
        return;
      } else {
        console.log(`Checked: ${step.check}`);
      }
    } else if (step.screenshot) {
      const shot = await page.send("Page.captureScreenshot", { format: "png" });
      fs.mkdirSync(path.dirname(path.resolve(step.screenshot)), { recursive: true });
      fs.writeFileSync(step.screenshot, Buffer.from(shot.data, "base64"));
      console.log(`Screenshot: ${step.screenshot}`);
    }
  }
  page.close();
  finish(0);
}

main().catch((error) => {
  console.log(`Failed to run the page in Chromium: ${error.message}.`);
  process.exit(1);
});
