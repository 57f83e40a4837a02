#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

"""Writes the notices of the third-party code in Qt Core, Gui, Widgets and the Windows plugins
as built for the program, from the qt_attribution.json files of a qtbase source tree."""

import json
import pathlib
import sys

# Qt's own code that the build compiles, and the bundled libraries it compiles into it.
QT_DIRS = ["src/corelib", "src/gui", "src/widgets", "src/plugins/platforms/windows",
           "src/plugins/styles"]
# Built without OpenGL and Vulkan.
LEFT_OUT = ["src/gui/opengl", "src/gui/vulkan"]
BUNDLED = ["blake2", "double-conversion", "easing", "freetype", "harfbuzz-ng", "icc", "libpng",
           "md4", "md4c", "md5", "pcre2", "rfc6234", "sha1", "sha3", "tinycbor", "zlib"]


def attributions(source):
    files = [p for d in QT_DIRS for p in sorted((source / d).rglob("qt_attribution.json"))
             if not any(p.is_relative_to(source / left) for left in LEFT_OUT)]
    for name in BUNDLED:
        files += sorted((source / "src/3rdparty" / name).rglob("qt_attribution.json"))
    for path in files:
        entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            if "on macOS" not in entry.get("QtUsage", ""):
                yield path.parent, entry


def main():
    source = pathlib.Path(sys.argv[1])
    seen = set()
    out = ["Third-party code in the Qt libraries shipped with this program (qtbase "
           + sys.argv[2] + "):", ""]
    for folder, entry in attributions(source):
        key = (entry.get("Name"), entry.get("Version"))
        if key in seen:
            continue
        seen.add(key)
        out.append("=" * 78)
        out.append(f"{entry.get('Name', '?')} {entry.get('Version', '')}".rstrip())
        if entry.get("Homepage"):
            out.append(entry["Homepage"])
        out.append(f"License: {entry.get('License', '?')}")
        copyright = entry.get("Copyright", "")
        if isinstance(copyright, list):
            copyright = "\n".join(copyright)
        out += ["", copyright.strip(), ""]
        licence_files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
        for name in filter(None, licence_files):
            path = folder / name
            if path.is_file():
                out += [path.read_text(encoding="utf-8", errors="replace").rstrip(), ""]
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
