#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

"""The committed pictures are what pictures/generate.py makes from girl.svg: makes them afresh in
a temporary folder, never over the working tree, and names every committed file that differs,
is missing or is no longer made. With the tool versions the committed files were made with, every
byte must agree. With others (Debian 13's rsvg-convert and zlib, say), their bytes differ honestly:
the PNGs are compressed otherwise and the renderer smooths edges a little otherwise, so pictures
are compared by their pixels, which may differ only at edges and only by a few levels.
Usage: pictures_match_source.py [PROJECT_FOLDER]"""

import filecmp
import os
import shutil
import struct
import sys
import tempfile

SKIP = 77
# The most a channel of an edge pixel moves between rsvg-convert 2.54 and 2.60, of 255.
EDGE_LEVELS = 3


def read_bmp(data):
    """The generator's 24-bit bitmaps, as rows of RGBA tuples, top row first."""
    start, _, width, height = struct.unpack_from("<IIii", data, 10)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        line = data[start + y * stride:start + y * stride + width * 3]
        rows.append([(line[i + 2], line[i + 1], line[i], 255) for i in range(0, width * 3, 3)])
    return rows


def read_ico(data):
    """The generator's one-image icons: palette colours, and (0, 0, 0, 0) where masked."""
    at = struct.unpack_from("<I", data, 18)[0]
    width, height = struct.unpack_from("<ii", data, at + 4)
    height //= 2
    palette, pixels = at + 40, at + 40 + 256 * 4
    stride, mask_stride = (width + 3) & ~3, (width + 31) // 32 * 4
    mask = pixels + stride * height
    rows = []
    for row in reversed(range(height)):
        line = []
        for x in range(width):
            if data[mask + mask_stride * row + x // 8] & (0x80 >> (x % 8)):
                line.append((0, 0, 0, 0))
            else:
                b, g, r = data[palette + 4 * data[pixels + stride * row + x]:][:3]
                line.append((r, g, b, 255))
        rows.append(line)
    return rows


def pictures(path, generate):
    """The pictures a file holds, as rows of RGBA tuples: one, or an ICNS file's each; None for
    a file that is no picture."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".bmp"):
        return [read_bmp(data)]
    if path.endswith(".ico"):
        return [read_ico(data)]
    if path.endswith(".png"):
        return [generate.read_png(path)]
    if path.endswith(".icns"):
        found, pos = [], 8
        with tempfile.TemporaryDirectory() as workdir:
            while pos < len(data):
                length = struct.unpack_from(">I", data, pos + 4)[0]
                png = os.path.join(workdir, f"{pos}.png")
                with open(png, "wb") as f:
                    f.write(data[pos + 8:pos + length])
                found.append(generate.read_png(png))
                pos += length
        return found
    return None


def pixel_difference(committed, made):
    """Where two pictures differ more than another renderer's smoothing of edges explains; None
    where they do not."""
    if len(committed) != len(made) or len(committed[0]) != len(made[0]):
        return f"{len(made[0])}x{len(made)} pixels, committed {len(committed[0])}x{len(committed)}"
    height, width = len(committed), len(committed[0])
    for y in range(height):
        for x in range(width):
            was, now = committed[y][x], made[y][x]
            if was == now:
                continue
            levels = max(abs(a - b) for a, b in zip(was, now))
            if levels > EDGE_LEVELS:
                return f"pixel {x},{y} is {now}, committed {was}"
            edge = any(committed[j][i] != was for j in range(max(y - 1, 0), min(y + 2, height))
                       for i in range(max(x - 1, 0), min(x + 2, width)))
            if not edge:
                return f"pixel {x},{y} is {now}, committed {was}, away from any edge"
    return None


def same_pictures(committed, made, generate):
    """None where the files hold the same pictures within the edges' tolerance; else why not, or
    "" for a file that is no picture."""
    were, are = pictures(committed, generate), pictures(made, generate)
    if were is None:
        return ""
    if len(were) != len(are):
        return f"holds {len(are)} pictures, committed {len(were)}"
    for was, now in zip(were, are):
        why = pixel_difference(was, now)
        if why:
            return why
    return None


def differences(root, out, generate=None):
    """What in root disagrees with the freshly made tree out, one line each; with the generator's
    module, pictures are compared by their pixels."""
    found = []
    for folder, folders, files in os.walk(out):
        folders.sort()
        rel = os.path.relpath(folder, out)
        for name in sorted(files):
            path = os.path.normpath(os.path.join(rel, name))
            committed = os.path.join(root, path)
            if not os.path.isfile(committed):
                found.append(f"{path}: missing, generate.py makes it")
            elif not filecmp.cmp(committed, os.path.join(folder, name), shallow=False):
                why = same_pictures(committed, os.path.join(folder, name), generate) if generate else ""
                if why is not None:
                    found.append(f"{path}: differs from what generate.py makes of girl.svg"
                                 + (f": {why}" if why else ""))
        # Folders that hold only generated files; docs/ holds other pictures too.
        committed_folder = os.path.join(root, rel)
        if files and rel != "docs" and os.path.isdir(committed_folder):
            for name in sorted(os.listdir(committed_folder)):
                path = os.path.normpath(os.path.join(rel, name))
                if name not in files and os.path.isfile(os.path.join(root, path)):
                    found.append(f"{path}: not made by generate.py")
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                           else os.path.join(os.path.dirname(__file__), ".."))
    sys.dont_write_bytecode = True  # leave the working tree untouched
    sys.path.insert(0, os.path.join(root, "pictures"))
    import generate

    if not shutil.which("rsvg-convert"):
        print("SKIP: rsvg-convert is missing (apt-get install librsvg2-bin)")
        return SKIP
    here = generate.tool_versions()
    other = [f"{tool} {here[tool]} here, {made} for the committed files"
             for tool, made in generate.MADE_WITH.items() if here[tool] != made]
    if other:
        print("Other versions than the pictures were made with: " + "; ".join(other)
              + f": pictures compared by their pixels, edges within {EDGE_LEVELS} levels")

    with tempfile.TemporaryDirectory() as out:
        try:
            generate.generate(out)
        except SystemExit as missing:
            print(f"SKIP: {missing}")
            return SKIP
        found = differences(root, out, generate if other else None)
    for line in found:
        print(f"FAIL: {line}")
    if found:
        print("Run pictures/generate.py and commit what it changes.")
        return 1
    print("PASS: every generated picture matches girl.svg")
    return 0


if __name__ == "__main__":
    sys.exit(main())
