// Checks the web build's Home screenshot against the native render of the same scene by the facts both must
// share, whatever the screen's size: the background colour (the most common one) and the share of text pixels
// (dark ones: the labels are drawn in the game's dark ink). The web page is 2x pixels, the native window 1x, so
// shares of the picture are compared, not counts.
//   node tests/web/compare-home.js WEB.png NATIVE.png
"use strict";
const fs = require("fs");
const zlib = require("zlib");

function readPng(file) {
  const data = fs.readFileSync(file);
  if (data.toString("latin1", 1, 4) !== "PNG") throw new Error(`${file} is not a PNG`);
  let at = 8;
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const chunks = [];
  while (at < data.length) {
    const size = data.readUInt32BE(at);
    const kind = data.toString("latin1", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + size);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; type = body[9]; interlace = body[12];
    } else if (kind === "IDAT") {
      chunks.push(body);
    }
    at += 12 + size;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace !== 0) {
    throw new Error(`${file}: only 8-bit RGB/RGBA PNGs without interlacing are read (type ${type}, depth ${depth})`);
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? line[x - channels] : 0;
      const up = previous[x];
      const corner = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    }
    previous = line;
  }
  return { width, height, pixels };
}

function facts(image) {
  const counts = new Map();
  let dark = 0;
  const total = image.width * image.height;
  for (let i = 0; i < total; ++i) {
    const r = image.pixels[3 * i], g = image.pixels[3 * i + 1], b = image.pixels[3 * i + 2];
    const key = (r << 16) | (g << 8) | b;
    counts.set(key, (counts.get(key) || 0) + 1);
    if (0.2126 * r + 0.7152 * g + 0.0722 * b < 90) ++dark;
  }
  let background = 0, most = 0;
  for (const [key, count] of counts) if (count > most) { most = count; background = key; }
  return {
    background: [background >> 16, (background >> 8) & 0xff, background & 0xff],
    backgroundShare: most / total,
    darkShare: dark / total,
    portrait: image.height > image.width,
  };
}

const [webFile, nativeFile] = process.argv.slice(2);
const web = facts(readPng(webFile));
const native = facts(readPng(nativeFile));
console.log(`web:    ${JSON.stringify(web)}`);
console.log(`native: ${JSON.stringify(native)}`);
const problems = [];
if (!web.portrait) problems.push("the web page is not portrait");
if (web.background.some((c, i) => Math.abs(c - native.background[i]) > 6)) {
  problems.push(`background ${web.background} differs from the native ${native.background}`);
}
if (Math.abs(web.backgroundShare - native.backgroundShare) > 0.1) {
  problems.push(`the background covers ${web.backgroundShare.toFixed(3)} of the page, natively ` +
                `${native.backgroundShare.toFixed(3)}`);
}
if (native.darkShare <= 0.001) problems.push("the native render shows no text to compare with");
if (web.darkShare < native.darkShare * 0.5 || web.darkShare > native.darkShare * 2) {
  problems.push(`text pixels cover ${web.darkShare.toFixed(4)} of the page, natively ${native.darkShare.toFixed(4)}`);
}
if (problems.length) {
  console.log(`The web Home screen differs from the native one: ${problems.join("; ")}.`);
  process.exit(1);
}
console.log("The web Home screen matches the native render's background and text.");
