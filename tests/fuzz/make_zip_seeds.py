#!/usr/bin/env python3
"""Writes the seed corpus of the content-package fuzz target (tests/fuzz/corpus-contentpackage/): small zip
archives that reach each path of the package check: good packages (stored and deflated, in folders), damaged ones
(a bad checksum, a cut-off archive, a lying size), hostile names, junk entries, zip64 records and data descriptors.
Run it again after changing it; the files are committed."""
import io
import os
import struct
import zipfile
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus-contentpackage")
LEVELS = b'{"levels":[{"id":"1","name":"A","countryCode":"TR","tournaments":[{"id":"a","questiontype":1}]}]}'
QUESTIONS = (b'{"questions":[{"id":1,"title":"Q","image":"","answers":["a","b"],"correctAnswer":0,'
             b'"countryCode":"TR"}]}')


def archive(entries, method=zipfile.ZIP_STORED, zip64=False):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression=method, allowZip64=True) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = method
            with z.open(info, "w", force_zip64=zip64) as f:
                f.write(data)
    return buffer.getvalue()


def seeds():
    yield "good-stored", archive([("levels.json", LEVELS), ("questions1.json", QUESTIONS)])
    yield "good-deflated", archive([("levels.json", LEVELS), ("questions1.json", QUESTIONS)], zipfile.ZIP_DEFLATED)
    yield "good-in-folders", archive([("content/", b""), ("content/levels.json", LEVELS),
                                      ("content/questions1.json", QUESTIONS)])
    yield "zip64", archive([("levels.json", LEVELS), ("questions1.json", QUESTIONS)], zipfile.ZIP_DEFLATED, True)
    yield "questions-only", archive([("questions1.json", QUESTIONS)])
    yield "levels-unparsable", archive([("levels.json", b'{"levels":['), ("questions1.json", QUESTIONS)])
    yield "questions-empty-array", archive([("levels.json", LEVELS), ("questions1.json", b"[]")])
    yield "hostile-names", archive([("../../escape.json", b"{}"), ("/abs/levels.json", LEVELS), ("settings.json", b"{}"),
                                    ("data", b"x"), ("__MACOSX/._.DS_Store", b"junk"), ("a\\b\\questions1.json", QUESTIONS),
                                    ("..", b""), ("content-staging", b"x"), ("ready.json", b"{}")])
    yield "many-entries", archive([("e%d" % i, b"") for i in range(300)])
    yield "zeros-deflated", archive([("levels.json", LEVELS), ("big.bin", bytes(1 << 20))], zipfile.ZIP_DEFLATED)
    good = archive([("levels.json", LEVELS), ("questions1.json", QUESTIONS)])
    spoiled = bytearray(good)
    spoiled[40] ^= 0x5A  # inside the first entry's data: its checksum no longer matches
    yield "bad-crc", bytes(spoiled)
    yield "cut-off", good[: len(good) // 2]
    lying = bytearray(good)
    at = lying.find(b"PK\x01\x02")  # the central record's uncompressed size says 1 byte
    struct.pack_into("<I", lying, at + 24, 1)
    yield "lying-size", bytes(lying)
    yield "empty", b"PK\x05\x06" + bytes(18)
    # Data descriptor after a deflated entry (bit 3), the way streaming zippers write.
    body = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = body.compress(LEVELS) + body.flush()
    crc = zlib.crc32(LEVELS)
    name = b"levels.json"
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 8, 8, 0, 0x21, 0, 0, 0, len(name), 0) + name + packed
    local += struct.pack("<IIII", 0x08074B50, crc, len(packed), len(LEVELS))
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 8, 8, 0, 0x21, crc, len(packed), len(LEVELS),
                          len(name), 0, 0, 0, 0, 0, 0) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local), 0)
    yield "data-descriptor", local + central + end


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name + ".zip"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
