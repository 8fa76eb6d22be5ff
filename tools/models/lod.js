// Writes a lower-detail copy of every character body and hat mesh into its .glb, for the match's camera
// (a character there covers a few thousand pixels of a 1080 x 1920 screen; its full mesh has as many
// triangles). The copy keeps the full mesh's parts (one primitive per material, in the same order), and every
// one of its vertices is one of the full mesh's, unchanged: skin joints and weights, normals and the colour
// seams between parts stay exactly as drawn. The simplifier (meshoptimizer) only collapses edges whose error
// stays under ERROR model units, keeps the parts' open borders and the attribute seams where they are, and
// weighs the normals so the toon bands keep their place; what lies over another part stays put. The full
// mesh names its copy in its extras: {"lowDetail": <mesh index>}. The game draws the copy only in the match
// (docs/content-pipeline.md, "Low-detail copies"). Rebuilding writes the same bytes.
//
// Usage: node lod.js <folder>...   (every .glb under Characters/ and Hats/ of each folder, rewritten in place;
// a mesh that already names a copy is left alone)
'use strict';
const fs = require('fs');
const path = require('path');

// Under a pixel on the player (0.6 units tall, about 90 pixels on a 1920-pixel-tall screen), under 0.7 on a
// bot (0.45).
const ERROR = 0.008;
// A vertex this close over another part (a cheek on a face, a belly patch, an inner ear, an arm where it
// enters the body, a hat's dome over the head) stays where it is: the simplified surface there may sink by
// up to ERROR, and the part beneath would show through.
const LOCK_DISTANCE = 1.5 * ERROR;
// Hats are made for a head of about this radius whose top is the seat (the hat's origin).
const HEAD_RADIUS = 0.28;
// How much a normal's change counts against a position's (meshoptimizer's attribute weight).
const NORMAL_WEIGHT = 0.5;
// What the simplifier may aim for; the error bound decides where it really stops.
const TARGET_RATIO = 0.1;

const GLB_MAGIC = 0x46546c67;
const CHUNK_JSON = 0x4e4f534a;
const CHUNK_BIN = 0x004e4942;
const COMPONENTS = {SCALAR: 1, VEC2: 2, VEC3: 3, VEC4: 4, MAT4: 16};
const BYTES = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4};

function readGlb(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length < 20 || view.getUint32(0, true) !== GLB_MAGIC || view.getUint32(4, true) !== 2) {
        throw new Error('not a glTF 2.0 binary');
    }
    let offset = 12;
    let doc = null;
    let bin = Buffer.alloc(0);
    while (offset + 8 <= bytes.length) {
        const length = view.getUint32(offset, true);
        const type = view.getUint32(offset + 4, true);
        const chunk = bytes.subarray(offset + 8, offset + 8 + length);
        if (type === CHUNK_JSON && doc === null) doc = JSON.parse(Buffer.from(chunk).toString('utf8'));
        else if (type === CHUNK_BIN) bin = Buffer.from(chunk);
        offset += 8 + length;
    }
    if (doc === null) throw new Error('no JSON chunk');
    return {doc, bin};
}

function writeGlb(doc, bin) {
    let json = Buffer.from(JSON.stringify(doc), 'utf8');
    json = Buffer.concat([json, Buffer.alloc((4 - (json.length % 4)) % 4, 0x20)]);
    bin = Buffer.concat([bin, Buffer.alloc((4 - (bin.length % 4)) % 4)]);
    const header = Buffer.alloc(12);
    header.writeUInt32LE(GLB_MAGIC, 0);
    header.writeUInt32LE(2, 4);
    header.writeUInt32LE(12 + 8 + json.length + (bin.length ? 8 + bin.length : 0), 8);
    const chunk = (type, data) => {
        const head = Buffer.alloc(8);
        head.writeUInt32LE(data.length, 0);
        head.writeUInt32LE(type, 4);
        return Buffer.concat([head, data]);
    };
    return Buffer.concat([header, chunk(CHUNK_JSON, json), ...(bin.length ? [chunk(CHUNK_BIN, bin)] : [])]);
}

// An accessor's elements as raw bytes (one Buffer per element) and, for floats and indices, as numbers.
function accessorElements(doc, bin, index) {
    const accessor = doc.accessors[index];
    if (accessor.sparse) throw new Error(`accessor ${index} is sparse`);
    const view = doc.bufferViews[accessor.bufferView];
    const size = BYTES[accessor.componentType] * COMPONENTS[accessor.type];
    const stride = view.byteStride || size;
    const start = (view.byteOffset || 0) + (accessor.byteOffset || 0);
    const elements = [];
    for (let i = 0; i < accessor.count; i++) {
        elements.push(bin.subarray(start + i * stride, start + i * stride + size));
    }
    return {accessor, elements, size};
}

function readNumbers(doc, bin, index) {
    const {accessor, elements} = accessorElements(doc, bin, index);
    const n = COMPONENTS[accessor.type];
    const out = [];
    for (const e of elements) {
        for (let c = 0; c < n; c++) {
            switch (accessor.componentType) {
                case 5126: out.push(e.readFloatLE(c * 4)); break;
                case 5125: out.push(e.readUInt32LE(c * 4)); break;
                case 5123: out.push(e.readUInt16LE(c * 2)); break;
                case 5121: out.push(e.readUInt8(c)); break;
                default: throw new Error(`accessor ${index}: unexpected component type`);
            }
        }
    }
    return out;
}

// Appends `data` as a new buffer view (4-byte aligned) and an accessor over it; returns the accessor's index.
function addAccessor(doc, parts, data, fields, target) {
    const offset = parts.length;
    parts.bytes.push(data, Buffer.alloc((4 - (data.length % 4)) % 4));
    parts.length += data.length + ((4 - (data.length % 4)) % 4);
    doc.bufferViews.push({buffer: 0, byteOffset: offset, byteLength: data.length, ...(target ? {target} : {})});
    doc.accessors.push({bufferView: doc.bufferViews.length - 1, ...fields});
    return doc.accessors.length - 1;
}

function mat4Multiply(a, b) {
    const out = new Array(16).fill(0);
    for (let c = 0; c < 4; c++) {
        for (let r = 0; r < 4; r++) {
            for (let k = 0; k < 4; k++) out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
        }
    }
    return out;
}

function nodeMatrix(node) {
    if (node.matrix) return node.matrix;
    const [x, y, z, w] = node.rotation || [0, 0, 0, 1];
    const [sx, sy, sz] = node.scale || [1, 1, 1];
    const [tx, ty, tz] = node.translation || [0, 0, 0];
    return [(1 - 2 * (y * y + z * z)) * sx, 2 * (x * y + z * w) * sx, 2 * (x * z - y * w) * sx, 0,
            2 * (x * y - z * w) * sy, (1 - 2 * (x * x + z * z)) * sy, 2 * (y * z + x * w) * sy, 0,
            2 * (x * z + y * w) * sz, 2 * (y * z - x * w) * sz, (1 - 2 * (x * x + y * y)) * sz, 0,
            tx, ty, tz, 1];
}

// Every node's matrix into the file's space (a skinned mesh is already there: its bind pose).
function worldMatrices(doc) {
    const nodes = doc.nodes || [];
    const parent = new Array(nodes.length).fill(-1);
    nodes.forEach((n, i) => (n.children || []).forEach((c) => (parent[c] = i)));
    const world = new Array(nodes.length);
    const resolve = (i) => {
        if (!world[i]) world[i] = parent[i] < 0 ? nodeMatrix(nodes[i]) : mat4Multiply(resolve(parent[i]), nodeMatrix(nodes[i]));
        return world[i];
    };
    nodes.forEach((_, i) => resolve(i));
    return world;
}

function transformPoint(m, p) {
    return [m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]];
}

// The point of triangle abc closest to p (by the triangle's regions).
function closestOnTriangle(p, a, b, c) {
    const sub = (u, v) => [u[0] - v[0], u[1] - v[1], u[2] - v[2]];
    const dot = (u, v) => u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    const d1 = dot(ab, ap), d2 = dot(ac, ap);
    const at = (q) => q;
    if (d1 <= 0 && d2 <= 0) return at(a);
    const bp = sub(p, b), d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return at(b);
    const vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const v = d1 / (d1 - d3);
        return at([a[0] + ab[0] * v, a[1] + ab[1] * v, a[2] + ab[2] * v]);
    }
    const cp = sub(p, c), d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return at(c);
    const vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const w = d2 / (d2 - d6);
        return at([a[0] + ac[0] * w, a[1] + ac[1] * w, a[2] + ac[2] * w]);
    }
    const va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        const w = (d4 - d3) / (d4 - d3 + (d5 - d6));
        return at([b[0] + (c[0] - b[0]) * w, b[1] + (c[1] - b[1]) * w, b[2] + (c[2] - b[2]) * w]);
    }
    const denom = 1 / (va + vb + vc);
    const v = vb * denom, w = vc * denom;
    return at([a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w]);
}

// Triangles of the file's parts in a grid, to find what lies near a point.
class TriangleGrid {
    constructor(cell) {
        this.cell = cell;
        this.cells = new Map();
        this.triangles = [];
    }
    key(x, y, z) { return `${x},${y},${z}`; }
    add(a, b, c, owner) {
        const t = this.triangles.length;
        this.triangles.push({a, b, c, owner});
        const lo = [0, 1, 2].map((k) => Math.floor((Math.min(a[k], b[k], c[k]) - LOCK_DISTANCE) / this.cell));
        const hi = [0, 1, 2].map((k) => Math.floor((Math.max(a[k], b[k], c[k]) + LOCK_DISTANCE) / this.cell));
        for (let x = lo[0]; x <= hi[0]; x++) {
            for (let y = lo[1]; y <= hi[1]; y++) {
                for (let z = lo[2]; z <= hi[2]; z++) {
                    const k = this.key(x, y, z);
                    if (!this.cells.has(k)) this.cells.set(k, []);
                    this.cells.get(k).push(t);
                }
            }
        }
    }
    // Whether p lies within LOCK_DISTANCE over (or on) a triangle of another owner: a surface there that sank
    // would let that part show through. Under another part's surface it may sink, no one sees it.
    over(p, owner) {
        const k = this.key(...p.map((v) => Math.floor(v / this.cell)));
        for (const t of this.cells.get(k) || []) {
            const {a, b, c, owner: other} = this.triangles[t];
            if (other === owner) continue;
            const q = closestOnTriangle(p, a, b, c);
            const d = [p[0] - q[0], p[1] - q[1], p[2] - q[2]];
            if (Math.hypot(...d) >= LOCK_DISTANCE) continue;
            const u = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
            const w = [c[0] - a[0], c[1] - a[1], c[2] - a[2]];
            const n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]];
            const side = (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / (Math.hypot(...n) || 1);
            if (side > -0.25 * LOCK_DISTANCE) return true;
        }
        return false;
    }
}

// Each used mesh's parts in the file's space: positions per vertex, its triangles and the part of each vertex.
function fileParts(doc, bin) {
    const world = worldMatrices(doc);
    const grid = new TriangleGrid(4 * LOCK_DISTANCE);
    (doc.nodes || []).forEach((node, n) => {
        if (node.mesh === undefined) return;
        const m = node.skin !== undefined ? nodeMatrix({}) : world[n];
        doc.meshes[node.mesh].primitives.forEach((prim, p) => {
            if (prim.indices === undefined || (prim.mode !== undefined && prim.mode !== 4)) return;
            const pos = readNumbers(doc, bin, prim.attributes.POSITION);
            const points = [];
            for (let i = 0; i < pos.length; i += 3) points.push(transformPoint(m, pos.slice(i, i + 3)));
            const idx = readNumbers(doc, bin, prim.indices);
            for (let i = 0; i + 2 < idx.length; i += 3) {
                grid.add(points[idx[i]], points[idx[i + 1]], points[idx[i + 2]], `${n}/${p}`);
            }
        });
    });
    return {world, grid};
}

// As the engine welds (Mesh::ComputeOutlineNormals): float arithmetic, halves rounded away from zero.
function weldKey(x) {
    const scaled = Math.fround(Math.fround(x) * 10000);
    return Math.sign(scaled) * Math.round(Math.abs(scaled));
}

// The lower-detail copy of mesh `meshIndex`: its primitives and the triangle counts before and after.
function simplifyMesh(simplifier, doc, bin, meshIndex, out, near) {
    const mesh = doc.meshes[meshIndex];
    const prims = mesh.primitives;
    if (prims.some((p) => (p.mode !== undefined && p.mode !== 4) || p.indices === undefined || p.targets)) {
        return null; // only indexed triangle lists without morph targets
    }
    // All parts in one vertex and index list, so seams between parts are seen as seams.
    const positions = [];
    const normals = [];
    const indices = [];
    const partOf = [];
    const bases = [];
    for (let p = 0; p < prims.length; p++) {
        const base = positions.length / 3;
        bases.push(base);
        const pos = readNumbers(doc, bin, prims[p].attributes.POSITION);
        const count = pos.length / 3;
        positions.push(...pos);
        const nrm = prims[p].attributes.NORMAL !== undefined ? readNumbers(doc, bin, prims[p].attributes.NORMAL)
                                                              : new Array(count * 3).fill(0);
        normals.push(...nrm);
        for (let i = 0; i < count; i++) partOf.push(p);
        for (const i of readNumbers(doc, bin, prims[p].indices)) indices.push(base + i);
    }
    // Corners the engine welds for the outline's normals (a tenth of a millimetre apart) are one place to the
    // simplifier too, so a seam's two sides collapse together. The outline normal there is the sum of the
    // corner's normals: a corner of more than two (a hard-edged box's) stays as it is, all of it.
    const welded = new Map();
    const groupOf = [];
    for (let v = 0; v < partOf.length; v++) {
        const key = [0, 1, 2].map((c) => weldKey(positions[v * 3 + c])).join(',');
        if (!welded.has(key)) welded.set(key, {at: positions.slice(v * 3, v * 3 + 3), size: 0, members: []});
        const group = welded.get(key);
        group.size++;
        group.members.push(v);
        groupOf.push(group);
        for (let c = 0; c < 3; c++) positions[v * 3 + c] = group.at[c];
    }
    const source = new Uint32Array(indices);
    const lock = new Uint8Array(partOf.length);
    for (let v = 0; v < partOf.length; v++) {
        lock[v] = groupOf[v].size > 2 || near(positions.slice(v * 3, v * 3 + 3), partOf[v]) ? 1 : 0;
    }
    const [result] = simplifier.simplifyWithAttributes(
        source, new Float32Array(positions), 3, new Float32Array(normals), 3,
        [NORMAL_WEIGHT, NORMAL_WEIGHT, NORMAL_WEIGHT], lock,
        Math.floor((source.length * TARGET_RATIO) / 3) * 3, ERROR, ['ErrorAbsolute', 'LockBorder']);

    // Back into parts: a collapse moves a vertex along an edge of its own part, so a triangle stays in one.
    const kept = prims.map(() => []);
    for (let t = 0; t < result.length; t += 3) {
        const part = partOf[result[t]];
        if (partOf[result[t + 1]] !== part || partOf[result[t + 2]] !== part) {
            throw new Error(`mesh '${mesh.name}': a simplified triangle spans two parts`);
        }
        kept[part].push(result[t], result[t + 1], result[t + 2]);
    }
    // A part the error bound let vanish keeps its full triangles (the copy keeps every part).
    const partTris = kept.map((tris, p) =>
        tris.length > 0 ? tris : readNumbers(doc, bin, prims[p].indices).map((i) => bases[p] + i));
    const used = new Set(partTris.flat());
    // A corner whose thin faces fell away keeps all its vertices, drawn by no triangle, so the engine's outline
    // normal there (the sum of the corner's normals) is the full mesh's and the hull stays as wide and closed.
    const unused = prims.map(() => []);
    for (let v = 0; v < partOf.length; v++) {
        if (!used.has(v) && groupOf[v].members.some((u) => used.has(u))) unused[partOf[v]].push(v);
    }
    const primitives = [];
    for (let p = 0; p < prims.length; p++) {
        const tris = partTris[p];
        // The part's vertices in order of first use, each copied byte for byte from the full mesh.
        const remap = new Map();
        const order = [];
        for (const v of [...tris, ...unused[p]]) {
            if (!remap.has(v)) {
                remap.set(v, order.length);
                order.push(v - bases[p]);
            }
        }
        const attributes = {};
        for (const [name, index] of Object.entries(prims[p].attributes).sort()) {
            const {accessor, elements} = accessorElements(doc, bin, index);
            const data = Buffer.concat(order.map((v) => elements[v]));
            const fields = {componentType: accessor.componentType, count: order.length, type: accessor.type,
                            ...(accessor.normalized ? {normalized: true} : {})};
            if (name === 'POSITION') {
                const min = [Infinity, Infinity, Infinity];
                const max = [-Infinity, -Infinity, -Infinity];
                for (const v of order) {
                    for (let c = 0; c < 3; c++) {
                        const x = elements[v].readFloatLE(c * 4);
                        min[c] = Math.min(min[c], x);
                        max[c] = Math.max(max[c], x);
                    }
                }
                fields.min = min;
                fields.max = max;
            }
            attributes[name] = addAccessor(doc, out, data, fields, 34962);
        }
        const small = order.length < 65536;
        const data = Buffer.alloc(tris.length * (small ? 2 : 4));
        tris.forEach((v, i) => (small ? data.writeUInt16LE(remap.get(v), i * 2)
                                      : data.writeUInt32LE(remap.get(v), i * 4)));
        const indexAccessor = addAccessor(doc, out, data, {componentType: small ? 5123 : 5125,
                                                           count: tris.length, type: 'SCALAR'}, 34963);
        primitives.push({attributes, indices: indexAccessor,
                         ...(prims[p].material !== undefined ? {material: prims[p].material} : {}), mode: 4});
    }
    return {primitives, before: source.length / 3, after: primitives.reduce(
        (sum, p) => sum + doc.accessors[p.indices].count / 3, 0)};
}

// Adds the lower-detail copies to one parsed file; returns a line per mesh for the log.
// `isHat`: the file is a hat, worn on heads it does not hold, so what lies near the usual head stays too.
function addLowDetail(simplifier, doc, bin, isHat) {
    const lines = [];
    const out = {bytes: [bin], length: bin.length};
    const {world, grid} = fileParts(doc, bin);
    const meshes = doc.meshes.length;
    for (let m = 0; m < meshes; m++) {
        const mesh = doc.meshes[m];
        const n = (doc.nodes || []).findIndex((node) => node.mesh === m);
        if (n < 0 || (mesh.extras && mesh.extras.lowDetail !== undefined)) continue;
        const toFile = doc.nodes[n].skin !== undefined ? nodeMatrix({}) : world[n];
        const near = (p, part) => {
            const q = transformPoint(toFile, p);
            if (isHat && Math.abs(Math.hypot(q[0], q[1] + HEAD_RADIUS, q[2]) - HEAD_RADIUS) < 4 * LOCK_DISTANCE) {
                return true;
            }
            return grid.over(q, `${n}/${part}`);
        };
        const low = simplifyMesh(simplifier, doc, bin, m, out, near);
        if (low === null) continue;
        doc.meshes.push({name: `${mesh.name}Low`, primitives: low.primitives});
        mesh.extras = {...(mesh.extras || {}), lowDetail: doc.meshes.length - 1};
        lines.push(`${mesh.name} ${low.before} -> ${low.after} triangles`);
    }
    const joined = Buffer.concat(out.bytes);
    doc.buffers[0].byteLength = joined.length;
    return {bin: joined, lines};
}

function collect(folder) {
    const files = [];
    for (const sub of ['Characters', 'Hats']) {
        const dir = path.join(folder, sub);
        if (!fs.existsSync(dir)) continue;
        for (const name of fs.readdirSync(dir).sort()) {
            if (name.endsWith('.glb')) files.push(path.join(dir, name));
        }
    }
    return files;
}

async function loadSimplifier() {
    const {MeshoptSimplifier} = await import('meshoptimizer');
    await MeshoptSimplifier.ready;
    return MeshoptSimplifier;
}

async function main() {
    const folders = process.argv.slice(2);
    if (folders.length === 0) {
        console.error('usage: node lod.js <folder>...');
        return 2;
    }
    const simplifier = await loadSimplifier();
    let before = 0;
    let after = 0;
    for (const file of folders.flatMap(collect)) {
        const {doc, bin} = readGlb(fs.readFileSync(file));
        const result = addLowDetail(simplifier, doc, bin, path.basename(path.dirname(file)) === 'Hats');
        fs.writeFileSync(file, writeGlb(doc, result.bin));
        for (const line of result.lines) {
            console.log(`${path.basename(file)}: ${line}`);
            const [, b, a] = line.match(/ (\d+) -> (\d+) /);
            before += Number(b);
            after += Number(a);
        }
    }
    console.log(`low detail: ${before} -> ${after} triangles in all`);
    return 0;
}

module.exports = {readGlb, writeGlb, addLowDetail, loadSimplifier, ERROR};

if (require.main === module) {
    main().then((code) => process.exit(code), (err) => { console.error(err); process.exit(1); });
}
