#!/usr/bin/env python3
"""Checks packaging/linux/runtime-depends.txt against what the program loads.

The QML modules the program's QML imports are followed through Qt's install:
each module's qmldir (its imports and dependencies) and the QML files it
ships, plus the modules Qt's libraries load by name. The Debian packages that
hold those modules must be exactly the list's "qml" lines; each "file" line's
file must belong to its package. Exit status 1 names every difference.

usage: check-runtime-depends.py LIST SRC_DIR QML_DIR PLUGINS_DIR TRANSLATIONS_DIR
"""
import pathlib
import re
import subprocess
import sys

IMPORT = re.compile(r"^\s*import\s+([A-Za-z_][\w.]*)", re.MULTILINE)
# Modules Qt loads from C++ rather than through an import: the dialogs'
# own implementation, used where the platform has no native dialog.
LOADED_BY_NAME = {"QtQuick.Dialogs": ["QtQuick.Dialogs.quickimpl"]}
# Modules built into a shared library, with no folder of their own, and the
# modules their qmldir (a resource of that library) imports.
BUILT_IN = {"QtQml": ["QtQml.Models", "QtQml.WorkerScript"]}
OWN_PREFIX = "Kivelle."


def read_list(path):
    qml, files = set(), []
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].split()
        if not line:
            continue
        if len(line) == 2 and line[1] == "qml":
            qml.add(line[0])
        elif len(line) == 3 and line[1] == "file":
            files.append((line[0], line[2]))
        else:
            sys.exit(f"{path}:{number}: expected 'PACKAGE qml' or 'PACKAGE file FILE'")
    return qml, files


def imports_of(text):
    return set(IMPORT.findall(text))


def program_imports(src_dir):
    found = set()
    for qml in pathlib.Path(src_dir).rglob("*.qml"):
        found |= {m for m in imports_of(qml.read_text(encoding="utf-8")) if not m.startswith(OWN_PREFIX)}
    return found


def module_dir(qml_dir, module):
    return pathlib.Path(qml_dir, *module.split("."))


def reached_modules(start, qml_dir):
    """Every module reached from START; optional imports only when installed."""
    reached, missing, queue = set(), set(), list(start)
    while queue:
        module = queue.pop()
        if module in reached:
            continue
        if module in BUILT_IN:
            reached.add(module)
            queue.extend(BUILT_IN[module])
            continue
        folder = module_dir(qml_dir, module)
        if not (folder / "qmldir").is_file():
            missing.add(module)
            continue
        reached.add(module)
        nested = list(LOADED_BY_NAME.get(module, []))
        for line in (folder / "qmldir").read_text(encoding="utf-8").splitlines():
            words = line.split()
            if len(words) >= 2 and words[0] in ("import", "depends"):
                nested.append(words[1])
            elif len(words) >= 3 and words[0] in ("optional", "default") and words[1] == "import":
                if words[0] == "default" or (module_dir(qml_dir, words[2]) / "qmldir").is_file():
                    nested.append(words[2])
        # The module's own QML files, not those of modules nested in its folder
        # nor the forms Qt Design Studio shows.
        for qml in folder.rglob("*.qml"):
            inner = [parent for parent in qml.parents if folder in parent.parents]
            if not any((parent / "qmldir").is_file() or parent.name == "designer" for parent in inner):
                nested.extend(imports_of(qml.read_text(encoding="utf-8", errors="replace")))
        queue.extend(m for m in nested if not m.startswith(OWN_PREFIX))
    return reached, missing


def owners(paths):
    """{path: package} for the paths an installed package holds (one dpkg query)."""
    result = subprocess.run(["dpkg-query", "-S", *map(str, paths)], capture_output=True, text=True)
    found = {}
    for line in result.stdout.splitlines():
        package, _, path = line.partition(": ")
        found[path.strip()] = package.split(":", 1)[0].strip()
    return found


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1])
    list_path, src_dir, qml_dir, plugins_dir, translations_dir = argv[1:]
    listed, files = read_list(list_path)
    faults = []

    reached, missing = reached_modules(program_imports(src_dir), qml_dir)
    for module in sorted(missing):
        faults.append(f"QML module {module} is imported but not installed under {qml_dir}")
    modules = sorted(reached - set(BUILT_IN))
    file_paths = [pattern.format(plugins=plugins_dir, translations=translations_dir) for _, pattern in files]
    owner = owners([module_dir(qml_dir, module) / "qmldir" for module in modules] + file_paths)
    needed = {}
    for module in modules:
        package = owner.get(str(module_dir(qml_dir, module) / "qmldir"))
        if package is None:
            faults.append(f"no installed package holds the QML module {module}")
        else:
            needed.setdefault(package, []).append(module)
    for package in sorted(set(needed) - listed):
        faults.append(f"{package} is missing from the list (it holds {', '.join(needed[package])})")
    for package in sorted(listed - set(needed)):
        faults.append(f"{package} is listed but no imported QML module is in it")

    for (package, _), path in zip(files, file_paths):
        held_by = owner.get(path)
        if held_by != package:
            faults.append(f"{path} should belong to {package}, belongs to {held_by or 'no package'}")

    for fault in faults:
        print(fault)
    if not faults:
        print(f"{len(listed)} QML module packages for {len(reached)} modules, {len(files)} files: as listed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
