"""Minimal PNG reading and writing for RGBA pictures held as numpy arrays (uint8, H x W x 4).

Reading handles the 8-bit, non-interlaced colour types that rsvg-convert and our own writer produce
(grey, grey+alpha, RGB, RGBA, palette)."""
import struct
import zlib

_SIG = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, rgba):
    import numpy as np
    rgba = np.ascontiguousarray(rgba, dtype=np.uint8)
    h, w, c = rgba.shape
    colour_type = {4: 6, 3: 2}[c]
    raw = np.zeros((h, w * c + 1), dtype=np.uint8)
    raw[:, 1:] = rgba.reshape(h, w * c)
    data = _SIG + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    data += _chunk(b"IDAT", zlib.compress(raw.tobytes(), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def _paeth(a, b, c):
    import numpy as np
    p = a.astype(np.int16) + b - c
    pa, pb, pc = np.abs(p - a), np.abs(p - b), np.abs(p - c)
    return np.where((pa <= pb) & (pa <= pc), a, np.where(pb <= pc, b, c)).astype(np.uint8)


def info(path):
    """Width, height and colour type of a PNG after checking every chunk's CRC and that its data inflates."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:8] != _SIG:
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(blob):
        (length,) = struct.unpack(">I", blob[pos:pos + 4])
        body = blob[pos + 4:pos + 8 + length]
        if len(body) != length + 4 or struct.unpack(">I", blob[pos + 8 + length:pos + 12 + length] or b"\0\0\0\0")[0] \
                != zlib.crc32(body) & 0xFFFFFFFF:
            raise ValueError("damaged chunk")
        kind, data = body[:4], body[4:]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", data)
        elif kind == b"IDAT":
            idat += data
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None or not idat:
        raise ValueError("no image data")
    zlib.decompress(idat)
    return header[0], header[1], header[3]


def read(path):
    """RGBA pixels of a PNG; uses ImageMagick when present (fast), else the pure-Python decoder."""
    import shutil
    import subprocess
    import numpy as np
    if shutil.which("convert"):
        w, h, _ = info(path)
        out = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
        if len(out) == w * h * 4:
            return np.frombuffer(out, dtype=np.uint8).reshape(h, w, 4).copy()
    return _read_python(path)


def _read_python(path):
    import numpy as np
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:8] != _SIG:
        raise ValueError("not a PNG file")
    pos, idat, palette, trns = 8, b"", None, None
    w = h = depth = ctype = interlace = None
    while pos < len(blob):
        (length,) = struct.unpack(">I", blob[pos:pos + 4])
        kind, data = blob[pos + 4:pos + 8], blob[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", data)
        elif kind == b"PLTE":
            palette = np.frombuffer(data, dtype=np.uint8).reshape(-1, 3)
        elif kind == b"tRNS":
            trns = np.frombuffer(data, dtype=np.uint8)
        elif kind == b"IDAT":
            idat += data
        elif kind == b"IEND":
            break
    if depth != 8 or interlace:
        raise ValueError(f"unsupported PNG (bit depth {depth}, interlace {interlace})")
    chans = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    stride = w * chans
    raw = np.frombuffer(zlib.decompress(idat), dtype=np.uint8).reshape(h, stride + 1)
    out = np.zeros((h, stride), dtype=np.uint8)
    prev = np.zeros(stride, dtype=np.uint8)
    for y in range(h):
        ft, line = raw[y, 0], raw[y, 1:].copy()
        if ft == 1:
            for x in range(chans, stride):
                line[x] = (int(line[x]) + int(line[x - chans])) & 255
        elif ft == 2:
            line = (line.astype(np.uint16) + prev).astype(np.uint8)
        elif ft == 3:
            for x in range(stride):
                left = int(line[x - chans]) if x >= chans else 0
                line[x] = (int(line[x]) + ((left + int(prev[x])) >> 1)) & 255
        elif ft == 4:
            for x in range(stride):
                a = int(line[x - chans]) if x >= chans else 0
                b, c = int(prev[x]), int(prev[x - chans]) if x >= chans else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (int(line[x]) + pred) & 255
        out[y] = line
        prev = line
    px = out.reshape(h, w, chans)
    if ctype == 6:
        return px
    rgba = np.full((h, w, 4), 255, dtype=np.uint8)
    if ctype == 2:
        rgba[..., :3] = px
    elif ctype == 0:
        rgba[..., :3] = px
    elif ctype == 4:
        rgba[..., :3] = px[..., :1]
        rgba[..., 3] = px[..., 1]
    elif ctype == 3:
        idx = px[..., 0]
        rgba[..., :3] = palette[idx]
        if trns is not None:
            alpha = np.full(256, 255, dtype=np.uint8)
            alpha[:len(trns)] = trns
            rgba[..., 3] = alpha[idx]
    return rgba
