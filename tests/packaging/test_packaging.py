#!/usr/bin/env python3
"""The Debian package's scripts: the release history written from a changelog,
and the check that keeps the run-time dependency list true.

usage: test_packaging.py SOURCE_DIR QML_DIR PLUGINS_DIR TRANSLATIONS_DIR
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE, QML, PLUGINS, TRANSLATIONS = sys.argv[1:5]
PACKAGING = pathlib.Path(SOURCE, "packaging", "linux")
MAKE_METADATA = PACKAGING / "make-metadata.py"
CHECK_DEPENDS = PACKAGING / "check-runtime-depends.py"

CHANGELOG = """# Что нового в Kivelle

## Готовится

### Новое
- Ещё не выпущено.

## 0.2.0 — 2027-01-10

### Новое
- Колоды <и> карты & «цены»: очень длинная строка, которая в журнале пакета обязательно
  переносится на следующую строку, потому что она длиннее восьмидесяти знаков.

### Исправлено
- Окно открывается **быстрее**.

## 0.1.8+1 — 2026-12-15

- Первый выпуск.
"""


def run(*args):
    return subprocess.run([sys.executable, *map(str, args)], capture_output=True, text=True)


class ReleaseHistory(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp())
        self.changelog = self.dir / "CHANGELOG.md"
        self.changelog.write_text(CHANGELOG, encoding="utf-8")

    def metainfo(self, template_text, *pairs):
        template = self.dir / "t.xml.in"
        template.write_text(template_text, encoding="utf-8")
        out = self.dir / "out.xml"
        return run(MAKE_METADATA, "metainfo", template, self.changelog, out, *pairs), out

    def test_metainfo_lists_released_versions_newest_first(self):
        result, out = self.metainfo("<component><id>@ID@</id><releases>\n@KIVELLE_RELEASES@\n</releases></component>",
                                    "ID=a&b")
        self.assertEqual(result.returncode, 0, result.stderr)
        root = ElementTree.parse(out).getroot()
        self.assertEqual(root.findtext("id"), "a&b")
        releases = root.findall("releases/release")
        self.assertEqual([(r.get("version"), r.get("date")) for r in releases],
                         [("0.2.0", "2027-01-10"), ("0.1.8+1", "2026-12-15")])
        newest = releases[0].find("description")
        self.assertEqual([p.text for p in newest.findall("p")], ["Новое", "Исправлено"])
        items = [li.text for li in newest.iter("li")]
        self.assertTrue(items[0].startswith("Колоды <и> карты & «цены»: очень"), items[0])
        self.assertTrue(items[0].endswith("восьмидесяти знаков."), items[0])
        self.assertEqual(items[1], "Окно открывается быстрее.")
        self.assertEqual([li.text for li in releases[1].iter("li")], ["Первый выпуск."])

    def test_metainfo_without_a_value_for_a_key_fails(self):
        result, out = self.metainfo("<c>@KIVELLE_RELEASES@ @KIVELLE_HOMEPAGE_URL@</c>")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("KIVELLE_HOMEPAGE_URL", result.stderr)
        self.assertFalse(out.exists())

    def test_changelog_without_a_release_fails(self):
        self.changelog.write_text("# Что нового\n\n## Готовится\n\n- Скоро.\n", encoding="utf-8")
        result, out = self.metainfo("<c>@KIVELLE_RELEASES@</c>")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no released version", result.stderr)

    def test_debian_changelog_entries(self):
        out = self.dir / "changelog"
        result = run(MAKE_METADATA, "changelog", self.changelog, out, "kivelle", "K M <k@m.example>")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = out.read_text(encoding="utf-8").splitlines()
        self.assertEqual(lines[0], "kivelle (0.2.0) unstable; urgency=medium")
        self.assertIn(" -- K M <k@m.example>  Sun, 10 Jan 2027 00:00:00 +0000", lines)
        self.assertIn("kivelle (0.1.8+1) unstable; urgency=medium", lines)
        self.assertIn("  * Первый выпуск.", lines)
        self.assertTrue(all(len(line) <= 80 for line in lines), lines)
        self.assertTrue(lines[2].startswith("  * Новое: Колоды <и> карты"), lines[2])
        self.assertTrue(lines[3].startswith("    "), lines[3])


class RuntimeDepends(unittest.TestCase):
    """The check fails for a list that misses or invents a package."""

    def check(self, list_text):
        listed = pathlib.Path(tempfile.mkdtemp(), "runtime-depends.txt")
        listed.write_text(list_text, encoding="utf-8")
        return run(CHECK_DEPENDS, listed, pathlib.Path(SOURCE, "src"), QML, PLUGINS, TRANSLATIONS)

    def real_list(self):
        return (PACKAGING / "runtime-depends.txt").read_text(encoding="utf-8")

    def test_cases(self):
        real = self.real_list()
        cases = [
            ("a module package missing", real.replace("qml6-module-qtquick-shapes qml\n", ""),
             "qml6-module-qtquick-shapes is missing"),
            ("a package no import needs", real + "qml6-module-qtquick-particles qml\n",
             "qml6-module-qtquick-particles is listed but"),
            ("a file in another package", real + "qt6-qpa-plugins file {plugins}/imageformats/libqwebp.so\n",
             "should belong to qt6-qpa-plugins"),
            ("a line of neither kind", real + "qt6-qpa-plugins\n", "expected 'PACKAGE qml'"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                result = self.check(text)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(message, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
