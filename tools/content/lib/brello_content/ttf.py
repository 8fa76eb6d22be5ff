"""Reads the character map of a TrueType/OpenType font (stdlib only), so the checker can prove coverage."""
import struct


def codepoints(path):
    with open(path, "rb") as f:
        data = f.read()
    num_tables = struct.unpack(">H", data[4:6])[0]
    cmap = None
    for i in range(num_tables):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"cmap":
            cmap = offset
    if cmap is None:
        raise ValueError("no cmap table")
    count = struct.unpack(">H", data[cmap + 2:cmap + 4])[0]
    best = None
    for i in range(count):
        pid, eid, off = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        fmt = struct.unpack(">H", data[cmap + off:cmap + off + 2])[0]
        if pid in (0, 3) and fmt in (4, 12):
            if best is None or fmt == 12:
                best = (fmt, cmap + off)
    if best is None:
        raise ValueError("no Unicode character map")
    fmt, base = best
    result = set()
    if fmt == 12:
        groups = struct.unpack(">I", data[base + 12:base + 16])[0]
        for g in range(groups):
            start, end, glyph = struct.unpack(">III", data[base + 16 + 12 * g:base + 28 + 12 * g])
            for cp in range(start, end + 1):
                if glyph + cp - start:
                    result.add(cp)
        return result
    segs = struct.unpack(">H", data[base + 6:base + 8])[0] // 2
    ends = struct.unpack(f">{segs}H", data[base + 14:base + 14 + 2 * segs])
    p = base + 16 + 2 * segs
    starts = struct.unpack(f">{segs}H", data[p:p + 2 * segs])
    deltas = struct.unpack(f">{segs}h", data[p + 2 * segs:p + 4 * segs])
    range_pos = p + 4 * segs
    offsets = struct.unpack(f">{segs}H", data[range_pos:range_pos + 2 * segs])
    for s in range(segs):
        for cp in range(starts[s], ends[s] + 1):
            if cp == 0xFFFF:
                continue
            if offsets[s] == 0:
                glyph = (cp + deltas[s]) & 0xFFFF
            else:
                addr = range_pos + 2 * s + offsets[s] + 2 * (cp - starts[s])
                glyph = struct.unpack(">H", data[addr:addr + 2])[0]
                if glyph:
                    glyph = (glyph + deltas[s]) & 0xFFFF
            if glyph:
                result.add(cp)
    return result
