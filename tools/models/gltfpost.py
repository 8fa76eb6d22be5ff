"""Reading, fixing up and writing .glb files with nothing but the standard library.

The Blender exporter gives us almost everything; this pass adds what Blender cannot express directly:

* Blender needs unique object names, the game wants repeated short ones ("Area0/Spot0", "Area1/Spot0").
  An object or NLA track named "Owner__Name" is exported as "Name". For animations the owner part is kept in
  the animation's extras as {"node": "Owner"}: the node whose animation state machine plays the clip.
* Per-file extras supplied by the build script: on nodes (e.g. the UFO's animation events), on animations
  (e.g. {"loop": true}) and on the scene.
"""
import json
import struct

GLB_MAGIC = 0x46546C67
CHUNK_JSON = 0x4E4F534A
CHUNK_BIN = 0x004E4942


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    return parse_glb(data)


def parse_glb(data):
    if len(data) < 20:
        raise ValueError("file too short for a glb header")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != GLB_MAGIC or version != 2:
        raise ValueError("not a glTF 2.0 binary")
    if length > len(data):
        raise ValueError("glb length field exceeds file size")
    offset = 12
    doc, binary = None, b""
    while offset + 8 <= length:
        clen, ctype = struct.unpack_from("<II", data, offset)
        chunk = data[offset + 8:offset + 8 + clen]
        if len(chunk) != clen:
            raise ValueError("truncated chunk")
        if ctype == CHUNK_JSON and doc is None:
            doc = json.loads(chunk.decode("utf-8"))
        elif ctype == CHUNK_BIN:
            binary = chunk
        offset += 8 + clen
    if doc is None:
        raise ValueError("glb has no JSON chunk")
    return doc, binary


def write_glb(path, doc, binary):
    js = json.dumps(doc, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    js += b" " * ((4 - len(js) % 4) % 4)
    binary = binary + b"\0" * ((4 - len(binary) % 4) % 4)
    chunks = struct.pack("<II", len(js), CHUNK_JSON) + js
    if binary:
        chunks += struct.pack("<II", len(binary), CHUNK_BIN) + binary
    with open(path, "wb") as f:
        f.write(struct.pack("<III", GLB_MAGIC, 2, 12 + len(chunks)))
        f.write(chunks)


def split_owner(name):
    if "__" in name:
        owner, _, short = name.rpartition("__")
        return owner, short
    return None, name


def snap_normals(doc, binary):
    """Blender sums vertex normals on several threads, so their last bits vary from run to run. Snapping them
    to a 1/1024 grid (far below anything visible) makes a rebuild write the same bytes."""
    binary = bytearray(binary)
    done = set()
    for mesh in doc.get("meshes", []):
        for prim in mesh.get("primitives", []):
            idx = prim.get("attributes", {}).get("NORMAL")
            if idx is None or idx in done:
                continue
            done.add(idx)
            acc = doc["accessors"][idx]
            if acc.get("componentType") != 5126 or acc.get("type") != "VEC3" or "bufferView" not in acc:
                continue
            bv = doc["bufferViews"][acc["bufferView"]]
            base = bv.get("byteOffset", 0) + acc.get("byteOffset", 0)
            stride = bv.get("byteStride", 12)
            for k in range(acc["count"]):
                off = base + k * stride
                x, y, z = (round(v * 1024.0) / 1024.0 for v in struct.unpack_from("<3f", binary, off))
                ln = (x * x + y * y + z * z) ** 0.5 or 1.0
                struct.pack_into("<3f", binary, off, x / ln, y / ln, z / ln)
    return bytes(binary)


def process(path, extras, post=None):
    doc, binary = read_glb(path)
    binary = snap_normals(doc, binary)
    for node in doc.get("nodes", []):
        _, node["name"] = split_owner(node.get("name", ""))
    for mesh in doc.get("meshes", []):
        _, mesh["name"] = split_owner(mesh.get("name", ""))
    for anim in doc.get("animations", []):
        owner, short = split_owner(anim.get("name", ""))
        anim["name"] = short
        if owner:
            anim.setdefault("extras", {})["node"] = owner
    by_name = {}
    for node in doc.get("nodes", []):
        by_name.setdefault(node["name"], node)
    for name, ex in extras.get("nodes", {}).items():
        if name not in by_name:
            raise KeyError("extras for missing node %r" % name)
        by_name[name].setdefault("extras", {}).update(ex)
    for anim in doc.get("animations", []):
        ex = extras.get("animations", {}).get(anim["name"])
        if ex:
            anim.setdefault("extras", {}).update(ex)
    if "scene" in extras:
        doc["scenes"][doc.get("scene", 0)].setdefault("extras", {}).update(extras["scene"])
    doc["asset"]["copyright"] = "Brello team; see assets/CREDITS.md"
    if post:
        post(doc)
    write_glb(path, doc, binary)
