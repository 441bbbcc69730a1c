#!/usr/bin/env python3
"""Lays out a cross-built kivelle.exe with what it loads, ready for the setup program.

Only what the program uses is copied: the DLLs kivelle.exe imports and, in turn,
those its DLLs, plugins and QML modules import (read with objdump -p); the
plugins Qt loads at run time on Windows; the QML modules the program's QML
imports, followed through their qmldir files; Qt's Russian translations; and a
qt.conf that points Qt at the folders beside the program.

    deploy-windows.py --exe build-windows/kivelle.exe --build build-windows \
        --sources src --out build-windows/deploy
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

QT = "/opt/winqt/qt6"
# Where DLLs of the toolchain are found, in this order.
DLL_DIRS = [
    QT + "/bin",
    "/opt/winqt/deps/bin",
    "/usr/x86_64-w64-mingw32/lib",
    "/usr/lib/gcc/x86_64-w64-mingw32/12-posix",
]
# Plugins Qt loads by name rather than by import: the window system, the image
# formats of covers and downloaded catalogs, and TLS for the release servers
# (Schannel, with the certificate-only backend as Qt's fallback).
PLUGINS = [
    "platforms/qwindows.dll",
    "imageformats/qwebp.dll",
    "imageformats/qjpeg.dll",
    "imageformats/qgif.dll",
    "imageformats/qico.dll",
    "tls/qschannelbackend.dll",
    "tls/qcertonlybackend.dll",
]
# The catalogs installQtTranslations() loads (src/ui/fonts.cpp).
TRANSLATIONS = ["qtbase_ru.qm", "qtdeclarative_ru.qm"]
TRANSLATIONS_DIR = "/usr/share/qt6/translations"
# Files of a QML module that only tools read.
TOOLING = re.compile(r"\.(qmltypes|metainfo)$")
OBJDUMP = "x86_64-w64-mingw32-objdump"
STRIP = "x86_64-w64-mingw32-strip"

QT_CONF = """[Paths]
Plugins = plugins
QmlImports = qml
Translations = translations
"""


def fail(message):
    print("deploy-windows: " + message, file=sys.stderr)
    sys.exit(1)


def imported_dlls(path):
    out = subprocess.run([OBJDUMP, "-p", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"^\s*DLL Name:\s*(\S+)", out, re.M)


def find_dll(name):
    for d in DLL_DIRS:
        for entry in os.listdir(d) if os.path.isdir(d) else []:
            if entry.lower() == name.lower():
                return os.path.join(d, entry)
    return None


def looks_ours(name):
    # A DLL of the toolchain (Qt, mingw, our libraries) that is not found is a
    # broken deployment; anything else is the system's own.
    return re.match(r"(qt6|lib|zlib|icu)", name, re.I) is not None


def qml_imports(sources):
    """Module URIs imported by the QML files under the given folders."""
    uris = set()
    pattern = re.compile(r"^\s*import\s+([A-Za-z_][\w.]*)", re.M)
    for root in sources:
        for folder, _, files in os.walk(root):
            for f in files:
                if f.endswith((".qml", ".js", ".mjs")):
                    with open(os.path.join(folder, f), encoding="utf-8") as text:
                        uris.update(pattern.findall(text.read()))
    return uris


def read_qmldir(path):
    """(plugins, dependencies) of a qmldir file; optional imports are left out."""
    plugins, deps = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "optional" and len(words) > 1 and words[1] == "plugin":
                plugins.append(words[2])
            elif words[0] == "plugin":
                plugins.append(words[1])
            elif words[0] in ("depends", "import") or words[:2] == ["default", "import"]:
                uri = words[2] if words[0] == "default" else words[1]
                deps.append(uri)
    return plugins, deps


def copy_module(src, dst):
    """A module's folder without the modules nested in it and without tooling files."""
    os.makedirs(dst, exist_ok=True)
    for entry in os.listdir(src):
        s = os.path.join(src, entry)
        if os.path.isdir(s):
            if not os.path.exists(os.path.join(s, "qmldir")) and entry != "designer":
                copy_module(s, os.path.join(dst, entry))
        elif not TOOLING.search(entry):
            shutil.copy2(s, os.path.join(dst, entry))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--build", required=True, help="the build tree (its qml/ holds our modules' qmldir files)")
    ap.add_argument("--sources", required=True, nargs="+", help="folders of the program's QML")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    out = args.out
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    shutil.copy2(args.exe, os.path.join(out, "kivelle.exe"))

    binaries = [os.path.join(out, "kivelle.exe")]  # deployed files whose imports are followed

    for plugin in PLUGINS:
        src = os.path.join(QT, "plugins", plugin)
        if not os.path.exists(src):
            fail("plugin missing: " + src)
        dst = os.path.join(out, "plugins", plugin)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst)
        binaries.append(dst)

    # QML modules: ours are linked into the program (their qmldir only names
    # what they import); Qt's are copied with their plugins.
    ours = os.path.join(args.build, "qml")
    pending = sorted(qml_imports(args.sources))
    seen = set()
    modules = []
    while pending:
        uri = pending.pop()
        if uri in seen:
            continue
        seen.add(uri)
        rel = uri.replace(".", "/")
        own = os.path.join(ours, rel, "qmldir")
        qt = os.path.join(QT, "qml", rel, "qmldir")
        if os.path.exists(own):
            _, deps = read_qmldir(own)
        elif os.path.exists(qt):
            plugins, deps = read_qmldir(qt)
            copy_module(os.path.dirname(qt), os.path.join(out, "qml", rel))
            modules.append(uri)
            for p in plugins:
                dll = os.path.join(out, "qml", rel, p + ".dll")
                if not os.path.exists(dll):
                    fail("plugin %s of %s missing" % (p, uri))
                binaries.append(dll)
        else:
            fail("QML module not found: " + uri)
        pending.extend(d for d in deps if d not in seen)

    # DLLs, followed through everything deployed so far and through themselves.
    system = set()
    done = set()
    while binaries:
        path = binaries.pop()
        if path in done:
            continue
        done.add(path)
        for name in imported_dlls(path):
            dst = os.path.join(out, name)
            if os.path.exists(dst) or name.lower() in system:
                continue
            src = find_dll(name)
            if src is None:
                if looks_ours(name):
                    fail("%s (imported by %s) not found" % (name, os.path.relpath(path, out)))
                system.add(name.lower())
                continue
            shutil.copy2(src, dst)
            binaries.append(dst)

    # Debugging information stays in the build tree; the runtime's alone is
    # two thirds of its DLL.
    for folder, _, files in os.walk(out):
        for f in files:
            if f.lower().endswith((".dll", ".exe")):
                subprocess.run([STRIP, "--strip-debug", os.path.join(folder, f)], check=True)

    os.makedirs(os.path.join(out, "translations"))
    for qm in TRANSLATIONS:
        src = os.path.join(TRANSLATIONS_DIR, qm)
        if not os.path.exists(src):
            fail("translation missing: %s (Debian's qt6-translations-l10n)" % src)
        shutil.copy2(src, os.path.join(out, "translations", qm))

    with open(os.path.join(out, "qt.conf"), "w", newline="\r\n") as f:
        f.write(QT_CONF)

    dlls = sorted(f for f in os.listdir(out) if f.lower().endswith(".dll"))
    size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(out) for f in fs)
    print("deploy-windows: %d DLLs beside the program: %s" % (len(dlls), " ".join(dlls)))
    print("deploy-windows: QML modules: %s" % " ".join(sorted(modules)))
    print("deploy-windows: system DLLs: %s" % " ".join(sorted(system)))
    print("deploy-windows: %.1f MB in %s" % (size / 1e6, out))


if __name__ == "__main__":
    main()
