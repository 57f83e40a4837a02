#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

"""Every file states its copyright and licence the REUSE way (`reuse lint`); with
--debian-copyright FILE, that Debian copyright file says the same of every file.
Usage: reuse_lint.py SOURCE_DIR [--debian-copyright FILE]. Exits 77 when reuse is missing.

reuse before 3.0 (Debian 12 has 1.1) reads no REUSE.toml, only the older .reuse/dep5: for it
the tree is linted in a copy that has REUSE.toml's annotations written as .reuse/dep5. Outside
git (the files alone, copied into a fresh root) reuse would lint the build trees too: the tree is
linted in a copy without what the top .gitignore names."""

import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile
import tomllib

SKIP = 77


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def as_list(value):
    return value if isinstance(value, list) else [value]


def dep5_from_reuse_toml(path):
    with open(path, "rb") as f:
        data = tomllib.load(f)
    out = ["Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"]
    for note in data.get("annotations", []):
        # A dep5 "*" also matches "/", so both of REUSE.toml's globs become one.
        files = " ".join(p.replace("**", "*") for p in as_list(note["path"]))
        copyrights = "\n ".join(as_list(note["SPDX-FileCopyrightText"]))
        out.append(f"Files: {files}\nCopyright: {copyrights}\n"
                   f"License: {note['SPDX-License-Identifier']}\n")
    return "\n".join(out)


def ignored_by(source):
    """A test of relative paths against the top .gitignore's patterns, for a tree outside git
    (a copy of the files alone, as a fresh root gets): the build trees are no part of it."""
    patterns = []
    path = os.path.join(source, ".gitignore")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            patterns = [line.strip() for line in f if line.strip() and not line.startswith("#")]

    def ignored(name, is_folder):
        for pattern in patterns:
            if pattern.endswith("/") and not is_folder:
                continue
            pattern = pattern.rstrip("/")
            anchored = pattern.startswith("/")
            target = name if anchored else os.path.basename(name)
            if fnmatch.fnmatchcase(target, pattern.lstrip("/")):
                return True
        return False
    return ignored


def source_files(source):
    """The files of the source tree, relative to it, and whether it is a git work tree."""
    listed = shutil.which("git") and run("git", "-C", source, "ls-files", "-z", "--cached",
                                         "--others", "--exclude-standard")
    if listed and listed.returncode == 0:
        return [n for n in listed.stdout.split("\0") if os.path.isfile(os.path.join(source, n))], True
    ignored, names = ignored_by(source), []
    for folder, folders, files in os.walk(source):
        rel = os.path.relpath(folder, source)
        def inside(name):
            return os.path.normpath(os.path.join(rel, name))
        folders[:] = [f for f in folders if f != ".git" and not ignored(inside(f), True)]
        names += [inside(f) for f in files if not ignored(inside(f), False)]
    return names, False


def lint_root(source, workdir):
    """The folder to run reuse in: the source itself, or a copy of its files that the installed
    reuse reads as it should."""
    # "reuse 1.1.2" on Debian 12; "reuse, version 5.0.2" and the licence's text on Debian 13.
    version = re.search(r"\d+(?:\.\d+)+", run("reuse", "--version").stdout).group()
    reads_toml = int(version.split(".")[0]) >= 3
    names, in_git = source_files(source)
    if in_git and (reads_toml or not os.path.exists(os.path.join(source, "REUSE.toml"))):
        return source
    for name in names:
        os.makedirs(os.path.join(workdir, os.path.dirname(name)), exist_ok=True)
        shutil.copy2(os.path.join(source, name), os.path.join(workdir, name))
    if not reads_toml and os.path.exists(os.path.join(source, "REUSE.toml")):
        os.makedirs(os.path.join(workdir, ".reuse"), exist_ok=True)
        with open(os.path.join(workdir, ".reuse", "dep5"), "w", encoding="utf-8") as f:
            f.write(dep5_from_reuse_toml(os.path.join(source, "REUSE.toml")))
    return workdir


def reuse_info(root):
    """{path: (licences, copyright holders)} from `reuse spdx`, for files that state them."""
    spdx = run("reuse", "--root", root, "spdx", check=True).stdout
    info = {}
    for block in spdx.split("\nFileName: ")[1:]:
        name = block.split("\n", 1)[0].removeprefix("./")
        licences = set(re.findall(r"^LicenseInfoInFile: (.+)$", block, re.M)) - {"NONE"}
        text = re.search(r"^FileCopyrightText: <text>(.*?)</text>", block, re.M | re.S)
        holders = set()
        for line in (text.group(1).splitlines() if text else []):
            holders.add(re.sub(r"^(SPDX-FileCopyrightText:|Copyright|©)\s*", "", line).strip())
        if licences:
            info[name] = (licences, holders)
    return info


def debian_paragraphs(path):
    """The Files paragraphs of a machine-readable copyright file: (pattern, licence, holders)."""
    with open(path, encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    result = []
    for paragraph in paragraphs:
        fields, key = {}, None
        for line in paragraph.splitlines():
            if line.startswith((" ", "\t")) and key:
                fields[key].append(line.strip())
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = [value.strip()] if value.strip() else []
        if "Files" not in fields:
            continue
        globs = " ".join(fields["Files"]).split()
        pattern = re.compile("|".join(
            re.escape(g).replace(r"\*", ".*").replace(r"\?", ".") for g in globs) + r"\Z")
        result.append((pattern, fields["License"][0], set(fields.get("Copyright", []))))
    return result


def check_debian_copyright(root, copyright_file):
    paragraphs = debian_paragraphs(copyright_file)
    wrong = []
    for name, (licences, holders) in sorted(reuse_info(root).items()):
        matching = [p for p in paragraphs if p[0].match(name)]
        if not matching:
            wrong.append(f"{name}: in no Files paragraph")
            continue
        _, licence, debian_holders = matching[-1]  # the last match wins
        if {licence} != licences or debian_holders != holders:
            wrong.append(f"{name}: REUSE says {' AND '.join(sorted(licences))} by "
                         f"{'; '.join(sorted(holders))}, the copyright file {licence} by "
                         f"{'; '.join(sorted(debian_holders))}")
    print("\n".join(wrong) if wrong else "the copyright file agrees with REUSE on every file")
    return 1 if wrong else 0


def main():
    args = sys.argv[1:]
    if not shutil.which("reuse"):
        print("reuse is missing (Debian: apt-get install reuse)")
        return SKIP
    with tempfile.TemporaryDirectory() as workdir:
        root = lint_root(os.path.abspath(args[0]), workdir)
        if len(args) == 3 and args[1] == "--debian-copyright":
            return check_debian_copyright(root, args[2])
        lint = run("reuse", "--root", root, "lint")
        print(lint.stdout.replace(workdir + os.sep, ""), end="")
        if lint.returncode != 0:
            print(lint.stderr, end="")
        return lint.returncode


if __name__ == "__main__":
    sys.exit(main())
