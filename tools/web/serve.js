// A static file server for the web build on 127.0.0.1 only: serves one folder (build/web/app), nothing outside
// it, with the types a browser needs for WebAssembly, gzip-compressed when the browser accepts it (the page,
// the wasm, the data and the models compress to well under half: see docs/web.md). The compressed copies
// (NAME.gz, also in the assets/ folder of the models fetched later) are made at start when missing or older
// than their file. Used by `./run --web` and the browser test.
//   node tools/web/serve.js FOLDER [PORT]     (PORT 0 or none: any free port; the address is printed)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".png": "image/png",
  ".glb": "model/gltf-binary",
};

const COMPRESSED = [".html", ".js", ".wasm", ".data", ".glb"];

// NAME.gz next to each file worth compressing (in every folder below), remade when the file is newer.
function compressAll(root) {
  for (const name of fs.readdirSync(root)) {
    const file = path.join(root, name);
    const stat = fs.lstatSync(file);
    if (stat.isDirectory()) {
      compressAll(file);
      continue;
    }
    if (!COMPRESSED.includes(path.extname(name)) || !stat.isFile()) continue;
    const packed = file + ".gz";
    if (fs.existsSync(packed) && fs.statSync(packed).mtimeMs >= fs.statSync(file).mtimeMs) continue;
    fs.writeFileSync(packed + ".tmp", zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
    fs.renameSync(packed + ".tmp", packed);
  }
}

function start(folder, port, onReady) {
  const root = fs.realpathSync(folder);
  compressAll(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name === "/") name = "/brello.html";
    const file = path.resolve(root, "." + name);
    // Only files inside the folder, also through links.
    fs.realpath(file, (error, real) => {
      if (error || (real !== root && !real.startsWith(root + path.sep)) || request.method !== "GET") {
        response.writeHead(error ? 404 : 403).end();
        return;
      }
      fs.stat(real, (statError, stat) => {
        if (statError || !stat.isFile()) {
          response.writeHead(404).end();
          return;
        }
        const headers = {
          "Content-Type": TYPES[path.extname(real)] || "application/octet-stream",
          "Content-Length": stat.size,
          "Cache-Control": "no-cache",
        };
        let body = real;
        const packed = real + ".gz";
        if (COMPRESSED.includes(path.extname(real)) && /\bgzip\b/.test(request.headers["accept-encoding"] || "") &&
            fs.existsSync(packed)) {
          body = packed;
          headers["Content-Encoding"] = "gzip";
          headers["Content-Length"] = fs.statSync(packed).size;
          headers["Vary"] = "Accept-Encoding";
        }
        response.writeHead(200, headers);
        fs.createReadStream(body).pipe(response);
      });
    });
  });
  server.listen(port, "127.0.0.1", () => onReady(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { start };

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "brello.html"))) {
    console.error("usage: node tools/web/serve.js FOLDER [PORT]  (FOLDER holds brello.html)");
    process.exit(2);
  }
  start(folder, Number(process.argv[3] || 0), (server, address) => {
    console.log(`Serving the web build at ${address} (Ctrl+C stops).`);
  });
}
