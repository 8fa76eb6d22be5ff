// A static file server for the web build on 127.0.0.1 only: serves one folder (build/web/app), nothing outside
// it, with the types a browser needs for WebAssembly. Used by `./run --web` and the browser test.
//   node tools/web/serve.js FOLDER [PORT]     (PORT 0 or none: any free port; the address is printed)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".png": "image/png",
};

function start(folder, port, onReady) {
  const root = fs.realpathSync(folder);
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
        response.writeHead(200, {
          "Content-Type": TYPES[path.extname(real)] || "application/octet-stream",
          "Content-Length": stat.size,
          "Cache-Control": "no-cache",
        });
        fs.createReadStream(real).pipe(response);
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
