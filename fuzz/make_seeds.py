#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (except the release target's,
which fuzz_release_seeds signs) from the project's own data: a trimmed copy
of the built-in catalog, progress documents, the changelog, settings files
and catalog packages, among them packages with hostile entry names.

    python3 fuzz/make_seeds.py        (from the source root)
"""
import copy
import io
import json
import os
import stat
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def dump(value, indent=None):
    return json.dumps(value, ensure_ascii=False, indent=indent)


with open(os.path.join(ROOT, "assets", "catalog", "catalog.json"), encoding="utf-8") as f:
    builtin = json.load(f)

# ---- catalog ----------------------------------------------------------------
small = copy.deepcopy(builtin)
small["stories"] = builtin["stories"][:3]
small["decks"] = builtin["decks"][:2]
write("catalog", "builtin-trimmed.json", dump(small, 1))

story = copy.deepcopy(builtin["stories"][0])
deck = copy.deepcopy(builtin["decks"][0])
minimal = {"version": "1", "stories": [], "decks": []}
write("catalog", "minimal.json", dump(minimal))


def variant(name, change):
    doc = {"schema_version": 1, "version": "2024.02", "generated_at": "2024-02-01T10:00:00",
           "source": {"name": "x", "sheet": "https://a", "vk": "https://b"},
           "stories": [copy.deepcopy(story)], "decks": [copy.deepcopy(deck)]}
    change(doc)
    write("catalog", name, dump(doc))


variant("one-each.json", lambda d: None)
variant("newer-schema.json", lambda d: d.update(schema_version=2))
variant("no-writers.json", lambda d: d["stories"][0].pop("writers"))
variant("real-cost.json", lambda d: d["decks"][0]["cards"][0].update(cost=3.0))
variant("same-ids.json", lambda d: (d["stories"].append(dict(copy.deepcopy(story), title="Другая")),
                                    d["decks"].append(copy.deepcopy(deck))))
variant("paths-and-groups.json", lambda d: d["stories"][0].update(
    paths=[{"id": "p1", "options": ["Свет", "Тьма"]}], status="Completed", logo_source="site",
    romance=[{"id": "r1", "name": "Ян", "group": "Линия А", "variants": ["Ян", "Ян II"], "choice": True,
              "portraits": ["r1.webp"], "portrait_source": "site"}]))
variant("bad-media-name.json", lambda d: d["stories"][0].update(logo="logo one.webp"))
variant("nulls.json", lambda d: d.update(source=None, generated_at=None) or d["decks"][0].update(
    kind="lottery", price=None, sale=None, kind_label="Особая"))

# ---- progress ---------------------------------------------------------------
ids = [s["id"] for s in builtin["stories"][:3]]
full = {
    "app": "kivelle", "schema": 1,
    "stories": {
        ids[0]: {
            "goals": {ids[0] + ":mirror": {"at": "2024-05-01T09:30:07.045", "slot": "a1b2c3d4"},
                      ids[0] + ":a1": {"at": "2024-05-02T10:00:00.000123"}},
            "slots": [{"id": "a1b2c3d4", "title": "Прохождение 1", "status": "finished", "episode": 12,
                       "paths": {"p1": "Свет"}, "romance": [ids[0] + ":ll:ilya", ids[0] + ":ll:gordon"],
                       "note": "заметка", "created": "2024-04-30T20:00:00.000"}],
            "favorite": True, "note": "Любимая", "last_opened": "2024-05-03T08:00:00.000Z"},
        ids[1]: {"goals": {}, "slots": [], "last_opened": "2024-05-04T08:00:00+03:00"},
        ids[2]: {"goals": {}, "slots": []},
    },
    "cards": {"d3:c1": "2024-05-01T12:00:00.000", "d3:c2": None, "d3:c3": "не время"},
}
write("progress", "full.json", dump(full, 1))
write("progress", "compact.json", dump(full))
write("progress", "empty.json", dump({"app": "kivelle"}))
write("progress", "newer.json", dump({"app": "kivelle", "schema": 2}))
write("progress", "other-app.json", dump({"schema": 1, "stories": {}}))
write("progress", "odd-values.json", dump({
    "app": "kivelle", "schema": 1, "extra": [1, {"x": None}],
    "stories": {"s1": {"goals": {"g": {"at": 5}}, "slots": [{"id": "x", "status": "Done", "episode": 1.5}]},
                "s2": {"slots": [{"id": "y", "romance": ["b", "a", "b"], "paths": {"k": 1}}]},
                "s2 ": {"favorite": "yes"}}}))
write("progress", "duplicate-keys.json",
      '{"app":"kivelle","schema":1,"stories":{"s":{"goals":{"g":{"at":"2024-01-01T00:00:00"}},'
      '"goals":{"h":{"at":"2024-01-02T00:00:00","slot":"z"},"h":{"at":"2024-01-03T00:00:00"}}}},'
      '"cards":{"c":"2024-01-01T00:00:00","c":"2030-12-31T23:59:59.999999Z"}}')

# ---- changelog --------------------------------------------------------------
with open(os.path.join(ROOT, "CHANGELOG.md"), encoding="utf-8") as f:
    changelog = f.read()
write("changelog", "CHANGELOG.md", changelog[:6000])
write("changelog", "forms.md", "\n".join([
    "Вступление без заголовка", "## Готовится", "### Новое", "- Пока секрет",
    "## 0.1.9 – 02.04.2024", "### Новое", "- Первая строка", "  продолжение строки",
    "Строка без пункта", "### Улучшено", "- Быстрее", "### Прочее", "- Не показывается",
    "### Новое", "- Ещё новое", "## 0.1.8+1", "### Исправлено", "- Исправлено падение",
    "## [0.1.7]", "### Новое", "- Скобки", "## 0.1.10 — дата", "###Новое", "-без пробела", ""]))
write("changelog", "crlf.md", "## 1.2.3 - x\r\n### Новое\r\n- a\r\n\r\n## 1.2.3.4.5\r\n### Исправлено\r\n- b\r\n")

# ---- settings ---------------------------------------------------------------
write("settings", "full.json", '{"theme":"light","reduce_motion":true,"last_seen_version":"0.1.8+1",'
      '"window":[10.5,20.0,1280.0,800.0]}')
write("settings", "defaults.json", '{"theme":"dark","reduce_motion":false}')
write("settings", "partial.json", '{"theme":"system","reduce_motion":"yes","window":[1,2,3,4]}')
write("settings", "three-numbers.json", '{"theme":"Light","window":[1,2,3],"last_seen_version":null}')
write("settings", "integers.json", '{"window":[-100,0,1900,1000],"reduce_motion":null}')
write("settings", "not-object.json", '["theme","dark"]')

# ---- catalog packages -------------------------------------------------------
pkg_catalog = {"schema_version": 1, "version": "2024.03", "stories": [
    {"id": "s1", "number": 1, "title": "Т", "writers": [], "logo": "s1.webp", "goals": [],
     "achievements": [{"id": "a1", "index": 1, "icon": "a1.webp"}],
     "romance": [{"id": "r1", "name": "Р", "variants": [], "portraits": ["r1.webp"]}]}],
    "decks": [{"id": "d1", "number": 1, "cards": [{"id": "c1", "index": 1, "image": "c1.webp"}]}]}
IMAGES = ["s1.webp", "a1.webp", "r1.webp", "c1.webp"]


def package(name, entries, method=zipfile.ZIP_STORED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as z:
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                z.writestr(entry, b"target")
            else:
                path, data = entry
                # A fixed time keeps the seeds byte for byte the same.
                info = zipfile.ZipInfo(path, date_time=(2024, 1, 1, 0, 0, 0))
                info.compress_type = method
                info.external_attr = 0o600 << 16
                z.writestr(info, data)
    write("catalog_package", name, buffer.getvalue())


good = [("media/", b"")] + [("catalog.json", dump(pkg_catalog))] + [("media/" + n, b"RIFF") for n in IMAGES]
package("valid.zip", good)
package("valid-deflated.zip", good, zipfile.ZIP_DEFLATED)
package("missing-image.zip", good[:-1])
package("extra-image.zip", good + [("media/unused_1-x.webp", b"")])
package("no-catalog.zip", [g for g in good if g[0] != "catalog.json"])
package("bad-catalog.zip", [("catalog.json", b"{\"version\": 1}")] + good[2:])
for i, hostile in enumerate(["../x", "/abs", "C:\\x", "a\\..\\..\\b", "CON", "media/../../x.webp",
                             "media\\a.webp", "Catalog.json", "media/sub/x.webp", "media/x.png",
                             "media/" + "a" * 300 + ".webp", "b" * 300, "./catalog.json",
                             "media/NUL.webp", "\\\\server\\share\\x"]):
    package("hostile-%02d.zip" % i, good + [(hostile, b"escaped")])
link = zipfile.ZipInfo("media/link.webp", date_time=(2024, 1, 1, 0, 0, 0))
link.create_system = 3
link.external_attr = (stat.S_IFLNK | 0o777) << 16
package("symlink-entry.zip", good + [link])
link_catalog = zipfile.ZipInfo("catalog.json", date_time=(2024, 1, 1, 0, 0, 0))
link_catalog.create_system = 3
link_catalog.external_attr = (stat.S_IFLNK | 0o777) << 16
package("symlink-catalog.zip", [link_catalog])
write("catalog_package", "not-a-zip.zip", b"PK\x03\x04 not really")

# Entries for the target to pack itself: name and content pieces separated by
# zero bytes; a name that starts with byte 1 is a symbolic link.
small_catalog = dump({"version": "2024.03", "stories": [
    {"id": "s1", "number": 1, "title": "T", "writers": [], "logo": "s1.webp", "goals": [],
     "achievements": [], "romance": []}], "decks": []}).encode("utf-8")


def entries(name, pieces):
    write("catalog_package", name, b"\0".join(pieces))


entries("entries-valid.txt", [b"media/", b"", b"catalog.json", small_catalog, b"media/s1.webp", b"RIFF"])
entries("entries-dotdot.txt", [b"catalog.json", small_catalog, b"media/s1.webp", b"RIFF", b"../escaped", b"x"])
entries("entries-symlink.txt", [b"\x01media/s1.webp", b"/etc/passwd", b"catalog.json", small_catalog])
entries("entries-absolute.txt", [b"catalog.json", small_catalog, b"/tmp/escaped", b"x", b"C:\\x", b"y",
                                 b"CON", b"z"])
