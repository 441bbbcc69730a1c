#!/usr/bin/env python3
"""Writes the package's release history from CHANGELOG.md.

  make-metadata.py metainfo TEMPLATE CHANGELOG OUT KEY=VALUE...
      the AppStream metainfo: TEMPLATE with @KEY@ replaced by VALUE and
      @KIVELLE_RELEASES@ by one <release> per released version;
  make-metadata.py changelog CHANGELOG OUT PACKAGE MAINTAINER
      the Debian changelog of the package, one entry per released version.

A released version is a "## VERSION — YYYY-MM-DD" heading; the section
headings below it ("### Новое") group its "- " items. Entries without a date
(the one being prepared) are left out. A CHANGELOG without a released version
is an error: the package always describes at least the version it carries.
"""
import datetime
import re
import sys
import textwrap
from xml.sax.saxutils import escape

RELEASE = re.compile(r"^##\s+(\S+)\s+[—-]\s+(\d{4}-\d{2}-\d{2})\s*$")


def plain(text):
    """Markdown's inline marks dropped: the texts are read as plain text."""
    return re.sub(r"[*_`]+", "", text).strip()


def releases(changelog_path):
    """[(version, date, [(section, [item])])], newest first as in the file."""
    result, current, section = [], None, None
    with open(changelog_path, encoding="utf-8") as file:
        for line in file:
            line = line.rstrip("\n")
            if line.startswith("## "):
                match = RELEASE.match(line)
                current = (match.group(1), match.group(2), []) if match else None
                if current:
                    result.append(current)
                section = None
            elif current is None:
                continue
            elif line.startswith("### "):
                section = (plain(line[4:]), [])
                current[2].append(section)
            elif line.startswith("- "):
                if section is None:
                    section = ("", [])
                    current[2].append(section)
                section[1].append(plain(line[2:]))
            elif line.startswith("  ") and section and section[1]:
                section[1][-1] += " " + plain(line)
    if not result:
        sys.exit(f"{changelog_path}: no released version (a '## VERSION — YYYY-MM-DD' heading)")
    for version, date, _ in result:
        datetime.date.fromisoformat(date)
    return result


def metainfo(template_path, changelog_path, out_path, pairs):
    text = open(template_path, encoding="utf-8").read()
    for pair in pairs:
        key, _, value = pair.partition("=")
        text = text.replace(f"@{key}@", escape(value))
    blocks = []
    for version, date, sections in releases(changelog_path):
        lines = [f'    <release version="{escape(version)}" date="{date}">', "      <description>"]
        for title, items in sections:
            if title:
                lines.append(f"        <p>{escape(title)}</p>")
            lines.append("        <ul>")
            lines.extend(f"          <li>{escape(item)}</li>" for item in items)
            lines.append("        </ul>")
        lines += ["      </description>", "    </release>"]
        blocks.append("\n".join(lines))
    text = text.replace("@KIVELLE_RELEASES@", "\n".join(blocks))
    left = re.findall(r"@[A-Z_]+@", text)
    if left:
        sys.exit(f"{template_path}: no value for {', '.join(sorted(set(left)))}")
    open(out_path, "w", encoding="utf-8").write(text)


def debian_changelog(changelog_path, out_path, package, maintainer):
    entries = []
    for version, date, sections in releases(changelog_path):
        lines = [f"{package} ({version}) unstable; urgency=medium", ""]
        for title, items in sections:
            for item in items:
                body = f"{title}: {item}" if title else item
                lines += textwrap.wrap(body, 78, initial_indent="  * ", subsequent_indent="    ",
                                       break_on_hyphens=False)
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        lines += ["", f" -- {maintainer}  {day.strftime('%a, %d %b %Y %H:%M:%S %z')}", ""]
        entries.append("\n".join(lines))
    open(out_path, "w", encoding="utf-8").write("\n".join(entries))


def main(argv):
    if len(argv) >= 5 and argv[1] == "metainfo":
        metainfo(argv[2], argv[3], argv[4], argv[5:])
    elif len(argv) == 6 and argv[1] == "changelog":
        debian_changelog(argv[2], argv[3], argv[4], argv[5])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
