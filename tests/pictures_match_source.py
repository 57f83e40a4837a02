#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

"""The committed pictures are what pictures/generate.py makes from girl.svg: makes them afresh in
a temporary folder, never over the working tree, and names every committed file that differs,
is missing or is no longer made. Skips (exit 77) where a tool is missing or is another version
than the committed files were made with, since then their bytes may differ honestly.
Usage: pictures_match_source.py [PROJECT_FOLDER]"""

import filecmp
import os
import shutil
import sys
import tempfile

SKIP = 77


def differences(root, out):
    """What in root disagrees with the freshly made tree out, one line each."""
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
                found.append(f"{path}: differs from what generate.py makes of girl.svg")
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
        print("SKIP: other versions than the pictures were made with: " + "; ".join(other))
        return SKIP

    with tempfile.TemporaryDirectory() as out:
        try:
            generate.generate(out)
        except SystemExit as missing:
            print(f"SKIP: {missing}")
            return SKIP
        found = differences(root, out)
    for line in found:
        print(f"FAIL: {line}")
    if found:
        print("Run pictures/generate.py and commit what it changes.")
        return 1
    print("PASS: every generated picture matches girl.svg")
    return 0


if __name__ == "__main__":
    sys.exit(main())
