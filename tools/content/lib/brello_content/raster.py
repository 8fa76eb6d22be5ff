"""Rasterising SVG text with rsvg-convert (Debian's librsvg2-bin) into RGBA arrays or PNG files."""
import os
import subprocess
import tempfile

from . import pngio


def svg_to_png(svg_text, out_path, width, height):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out_path, src],
                       check=True)
    finally:
        os.unlink(src)


def svg_to_rgba(svg_text, width, height):
    with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as f:
        out = f.name
    try:
        svg_to_png(svg_text, out, width, height)
        return pngio.read(out)
    finally:
        os.unlink(out)


def optimise(path):
    """Shrinks a PNG losslessly-looking with pngquant when it is installed (tool-time only)."""
    if subprocess.run(["sh", "-c", "command -v pngquant"], capture_output=True).returncode != 0:
        return
    subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality", "80-100", "--speed", "1",
                    "--strip", "--output", path, path], capture_output=True)
