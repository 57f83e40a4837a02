#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

"""Makes every generated picture from girl.svg: the seven frame bitmaps and the window icon (ICO),
each at 1× and at 2× ("@2x" names), the desktop icons, the macOS icon and the contact sheet.
Needs python3, rsvg-convert (librsvg2-bin) and, for the sheet's labels, IPAGothic
(fonts-ipafont-gothic). The outputs are committed, so building the program needs none of these.

--out FOLDER writes the same tree under FOLDER instead of over the project's files.

The same source gives the same bytes only with the same tools: the committed files were made on
Debian 12 with the versions in MADE_WITH, and beneath them cairo 1.16.0, pango 1.50.12 and
IPAGothic 003.03. Other versions may shift edge pixels or recompress the PNGs. The sheet's labels
are set with a private fontconfig setup holding IPAGothic alone, so neither the fonts installed
nor the user's font settings change it. tests/pictures_match_source.py checks that the committed
files are what this makes: byte for byte with the versions in MADE_WITH, else pixel by pixel."""

import argparse
import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SOURCE = os.path.join(HERE, "girl.svg")
MADE_WITH = {"rsvg-convert": "2.54.7", "zlib": "1.2.13"}
SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")

# The parts each frame shows; every other "pose-" group is hidden.
FRAMES = [
    ("rest", ["eyes-rest", "brows-rest", "mouth-smile"]),
    ("hand coming up", ["eyes-rest", "brows-rest", "mouth-grin", "arm-low"]),
    ("food raised", ["eyes-rest", "brows-rest", "mouth-open", "arm-raise"]),
    ("the bite", ["eyes-wide", "brows-raised", "mouth-bite", "arm-lips"]),
    ("chewing", ["eyes-rest", "brows-rest", "mouth-chew", "cheek-puff", "arm-lips-bitten"]),
    ("delight", ["eyes-closed", "brows-rest", "mouth-delight", "arm-lips-bitten", "hearts"]),
    ("lowering", ["eyes-rest", "brows-rest", "mouth-grin", "arm-lower"]),
]
FRAME_SIZE = 120
ICON_SIZE = 32
SCALES = {1: "", 2: "@2x"}  # scale: file name suffix
SHEET_FONT = "IPAGothic"
ICON_VIEWBOX = "16 8 88 88"  # face and shoulders
HICOLOR_SIZES = [16, 32, 48, 64, 128, 256]
APP_ID = "io.github.myorupa.MyorupaBench"  # the desktop id: .desktop file, metainfo and icon names


def compose(parts, background=True, viewbox=None):
    """The source with only the named pose parts shown, as SVG text."""
    tree = ET.parse(SOURCE)
    svg = tree.getroot()
    for element in svg.iter():
        ident = element.get("id", "")
        hidden = ident.startswith("pose-") and ident[5:] not in parts
        hidden = hidden or (ident == "background" and not background)
        if hidden:
            element.set("display", "none")
    if viewbox:
        svg.set("viewBox", viewbox)
    return ET.tostring(svg, encoding="unicode")


def render(svg_text, size, workdir):
    """Renders SVG text at size × size; returns rows of RGBA tuples."""
    svg_path = os.path.join(workdir, "in.svg")
    png_path = os.path.join(workdir, "out.png")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png",
                    "-o", png_path, svg_path], check=True)
    return read_png(png_path)


def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG (what rsvg-convert writes)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
        previous = line
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_bmp(path, rows):
    """24-bit Windows bitmap: 14-byte file header, 40-byte info header, rows bottom-up."""
    height, width = len(rows), len(rows[0])
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, a in row:
            assert a == 255, "frames have no transparency"
            line += bytes((b, g, r))
        pixels += line + b"\x00" * (row_bytes - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def median_cut(colours, limit):
    """Reduces a {rgb: count} map to at most `limit` colours; returns a map rgb -> palette rgb."""
    boxes = [list(colours)]
    while len(boxes) < limit:
        boxes.sort(key=lambda box: max(max(c[i] for c in box) - min(c[i] for c in box) for i in range(3))
                   if len(box) > 1 else -1)
        box = boxes.pop()
        if len(box) < 2:
            boxes.append(box)
            break
        axis = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[axis])
        boxes += [box[:len(box) // 2], box[len(box) // 2:]]
    mapping = {}
    for box in boxes:
        weight = sum(colours[c] for c in box)
        mean = tuple(round(sum(c[i] * colours[c] for c in box) / weight) for i in range(3))
        for c in box:
            mapping[c] = mean
    return mapping


def write_ico(path, rows):
    """A one-image ICO: 8 bits per pixel with a 256-colour palette and a 1-bit mask."""
    size = len(rows)
    opaque = [[px[3] >= 128 for px in row] for row in rows]
    # Edge pixels keep their colour at full strength; the mask decides what shows.
    counts = {}
    for row, mask in zip(rows, opaque):
        for px, shown in zip(row, mask):
            if shown:
                counts[px[:3]] = counts.get(px[:3], 0) + 1
    mapping = median_cut(counts, 255)
    palette = [(0, 0, 0)] + sorted(set(mapping.values()))
    index = {c: i for i, c in enumerate(palette)}
    xor, andmask = bytearray(), bytearray()
    mask_row_bytes = ((size + 31) // 32) * 4
    for row, mask in zip(reversed(rows), reversed(opaque)):
        xor += bytes(index[mapping[px[:3]]] if shown else 0 for px, shown in zip(row, mask))
        bits = bytearray(mask_row_bytes)
        for x, shown in enumerate(mask):
            if not shown:
                bits[x // 8] |= 0x80 >> (x % 8)
        andmask += bits
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + b"\x00" * 4 * (256 - len(palette))
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(andmask), 0, 0, 256, 0)
    image = info + colours + xor + andmask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


def write_icns(path, pngs):
    """A macOS icon: PNG entries by their ICNS type codes."""
    body = b""
    for kind, png in pngs:
        with open(png, "rb") as f:
            data = f.read()
        body += kind + struct.pack(">I", 8 + len(data)) + data
    with open(path, "wb") as f:
        f.write(b"icns" + struct.pack(">I", 8 + len(body)) + body)


def png_data_uri(rows, workdir, name):
    path = os.path.join(workdir, name)
    write_png(path, rows)
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def sheet_fontconfig(workdir):
    """A fontconfig setup that knows the sheet's font alone, with fixed rendering settings."""
    if not shutil.which("fc-list"):
        sys.exit("fc-list is missing: apt-get install fontconfig")
    listed = subprocess.run(["fc-list", "--format", "%{file}\\n", f"{SHEET_FONT}:style=Regular"],
                            capture_output=True, text=True, check=False).stdout.splitlines()
    if not listed:
        sys.exit(f"{SHEET_FONT} is missing: apt-get install fonts-ipafont-gothic")
    fonts = os.path.join(workdir, "fonts")
    os.makedirs(fonts, exist_ok=True)
    os.symlink(listed[0], os.path.join(fonts, os.path.basename(listed[0])))
    settings = "".join(f'<edit name="{name}" mode="assign">{value}</edit>' for name, value in [
        ("antialias", "<bool>true</bool>"), ("hinting", "<bool>true</bool>"),
        ("hintstyle", "<const>hintslight</const>"), ("rgba", "<const>none</const>"),
        ("autohint", "<bool>false</bool>")])
    path = os.path.join(workdir, "fonts.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<?xml version="1.0"?><fontconfig><dir>{fonts}</dir>'
                f'<cachedir>{os.path.join(workdir, "fontcache")}</cachedir>'
                f'<match target="font">{settings}</match></fontconfig>')
    return path


def contact_sheet(frames, workdir, path):
    """All frames in order, numbered and named, as made for 1× and below as made for 2×."""
    pad, big = 12, FRAME_SIZE * 2
    width = pad + len(frames[1]) * (big + pad)
    small_y, big_y = 34, 34 + FRAME_SIZE + pad
    height = big_y + big + pad
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
             f'<rect width="{width}" height="{height}" fill="#f4f1ec"/>',
             f'<g font-family="{SHEET_FONT}" fill="#333">']
    for k, (name, _) in enumerate(FRAMES):
        x = pad + k * (big + pad)
        parts.append(f'<text x="{x}" y="24" font-size="18" font-weight="bold">{k}</text>'
                     f'<text x="{x + 22}" y="24" font-size="15">{name}</text>')
        for scale, y in ((1, small_y), (2, big_y)):
            size = FRAME_SIZE * scale
            uri = png_data_uri(frames[scale][k], workdir, f"sheet{k}-{scale}.png")
            parts.append(f'<image x="{x}" y="{y}" width="{size}" height="{size}" href="{uri}"/>')
    parts.append("</g></svg>")
    svg_path = os.path.join(workdir, "sheet.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    env = dict(os.environ, FONTCONFIG_FILE=sheet_fontconfig(workdir))
    subprocess.run(["rsvg-convert", "-f", "png", "-o", path, svg_path], check=True, env=env)


def tool_versions():
    """The versions of the tools MADE_WITH names, as found here."""
    words = subprocess.run(["rsvg-convert", "--version"], capture_output=True, text=True,
                           check=True).stdout.split()
    return {"rsvg-convert": words[-1] if words else "", "zlib": zlib.ZLIB_RUNTIME_VERSION}


def generate(root):
    """Writes every generated picture under root, in the project's layout."""
    out = os.path.join(root, "pictures", "generated")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        icon_svg = compose(FRAMES[0][1], background=False, viewbox=ICON_VIEWBOX)
        frames = {}
        for scale, suffix in SCALES.items():
            frames[scale] = []
            for k, (_, parts) in enumerate(FRAMES):
                rows = render(compose(parts), FRAME_SIZE * scale, workdir)
                write_bmp(os.path.join(out, f"frame{k}{suffix}.bmp"), rows)
                frames[scale].append(rows)
            write_ico(os.path.join(out, f"icon{suffix}.ico"),
                      render(icon_svg, ICON_SIZE * scale, workdir))

        hicolor = os.path.join(root, "packaging", "icons", "hicolor")
        for size in HICOLOR_SIZES:
            folder = os.path.join(hicolor, f"{size}x{size}", "apps")
            os.makedirs(folder, exist_ok=True)
            write_png(os.path.join(folder, f"{APP_ID}.png"), render(icon_svg, size, workdir))
        icns_types = {16: b"icp4", 32: b"icp5", 64: b"icp6", 128: b"ic07", 256: b"ic08"}
        os.makedirs(os.path.join(root, "packaging", "macos"), exist_ok=True)
        write_icns(os.path.join(root, "packaging", "macos", "myorupa-bench.icns"),
                   [(kind, os.path.join(hicolor, f"{size}x{size}", "apps", f"{APP_ID}.png"))
                    for size, kind in icns_types.items()])
        folder = os.path.join(hicolor, "scalable", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"{APP_ID}.svg"), "w", encoding="utf-8") as f:
            f.write(icon_svg)

        os.makedirs(os.path.join(root, "docs"), exist_ok=True)
        contact_sheet(frames, workdir, os.path.join(root, "docs", "frames.png"))


def main(argv=None):
    parser = argparse.ArgumentParser(description="Makes every generated picture from girl.svg.")
    parser.add_argument("--out", metavar="FOLDER", default=ROOT,
                        help="write the pictures under FOLDER, in the project's layout")
    args = parser.parse_args(argv)
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert is missing: apt-get install librsvg2-bin")
    found = tool_versions()
    for tool, version in MADE_WITH.items():
        if found[tool] != version:
            print(f"note: {tool} {found[tool]} here, the committed pictures were made with "
                  f"{version}: some bytes may differ", file=sys.stderr)
    generate(os.path.abspath(args.out))


if __name__ == "__main__":
    main()
