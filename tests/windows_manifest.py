#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

"""The manifest a Windows program carries: resource 1 of type RT_MANIFEST, read from the PE file
as Windows' loader reads it. It names Windows 10 and 11 as supported and asks for per-monitor
DPI awareness (v2).

Usage: windows_manifest.py PROGRAM.exe"""

import struct
import sys
import xml.etree.ElementTree as ET

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def resource(data, kind, ident):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    assert struct.unpack_from("<H", data, optional)[0] == 0x20B, "not a 64-bit PE file"
    rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]  # the resource directory
    table = optional + optional_size

    def offset(address):
        for i in range(sections):
            size, start, _, raw = struct.unpack_from("<4I", data, table + 40 * i + 8)
            if start <= address < start + size:
                return address - start + raw
        raise ValueError(f"no section holds {address:#x}")

    base = offset(rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield name, target

    def find(directory, wanted):
        for name, target in entries(directory):
            if name == wanted:
                assert target & 0x80000000, "a leaf where a directory belongs"
                return target & 0x7FFFFFFF
        return None

    by_kind = find(0, kind)
    by_ident = by_kind is not None and find(by_kind, ident)
    if not by_ident:
        return None
    languages = list(entries(by_ident))
    assert len(languages) == 1, f"{len(languages)} languages"
    address, size = struct.unpack_from("<II", data, base + languages[0][1])
    return data[offset(address):offset(address) + size]


def main():
    data = open(sys.argv[1], "rb").read()
    manifest = resource(data, RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID)
    if manifest is None:
        print("FAIL: no manifest")
        return 1
    root = ET.fromstring(manifest)
    ns = {"c": "urn:schemas-microsoft-com:compatibility.v1",
          "v3": "urn:schemas-microsoft-com:asm.v3",
          "s16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
          "s05": "http://schemas.microsoft.com/SMI/2005/WindowsSettings"}
    supported = [e.get("Id").lower()
                 for e in root.iterfind("c:compatibility/c:application/c:supportedOS", ns)]
    settings = "v3:application/v3:windowsSettings/"
    awareness = [e.text.strip() for e in root.iterfind(settings + "s16:dpiAwareness", ns)]
    aware = [e.text.strip() for e in root.iterfind(settings + "s05:dpiAware", ns)]
    checks = [
        (f"Windows 10 and 11 supported ({supported})", WINDOWS_10_AND_11 in supported),
        (f"per-monitor DPI awareness v2 ({awareness})", awareness == ["PerMonitorV2"]),
        # What Windows 10 before 1607 reads instead.
        (f"per-monitor DPI awareness where v2 is unknown ({aware})", aware == ["true/pm"]),
    ]
    failed = 0
    for text, ok in checks:
        print(("ok: " if ok else "FAIL: ") + text)
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
