#!/usr/bin/env bash
# Checks the written rules of the code: every C++ file of ours as
# .clang-format lays it out, and every QML file of ours clean under qmllint
# with the modules the build made. Prints what differs and a summary; exits
# non-zero when anything does.
#   scripts/check-style.sh [build dir]   (default: $KIVELLE_BUILD_DIR or build/)
# The QML check needs a configured and built tree (its qmldir and qmltypes
# files); without one it is skipped with a note, and the script fails.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${1:-${KIVELLE_BUILD_DIR:-$ROOT/build}}"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
QMLLINT="${QMLLINT:-}"
if [ -z "$QMLLINT" ]; then
    for candidate in qmllint6 /usr/lib/qt6/bin/qmllint qmllint; do
        if command -v "$candidate" >/dev/null 2>&1; then
            QMLLINT="$candidate"
            break
        fi
    done
fi
cd "$ROOT"
status=0

# ---- C++: clang-format --------------------------------------------------------
mapfile -t cxx < <(git ls-files -- src tools tests bench fuzz \
    | grep -E '\.(c|cc|cpp|cxx|h|hh|hpp|hxx)$' | grep -Ev '(^|/)(build[^/]*|node_modules|3rdparty)/')
format_bad=0
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
    echo "check-style: $CLANG_FORMAT not found (Debian: clang-format)" >&2
    status=1
else
    for file in "${cxx[@]}"; do
        if ! "$CLANG_FORMAT" --dry-run --Werror "$file" >/dev/null 2>&1; then
            echo "format: $file"
            format_bad=$((format_bad + 1))
        fi
    done
    [ "$format_bad" -eq 0 ] || status=1
fi

# ---- QML: qmllint over the modules, with the build's import paths -------------
mapfile -t qml < <(git ls-files -- src | grep -E '\.qml$')
lint_warnings=0
lint_files=0
if [ -z "$QMLLINT" ]; then
    echo "check-style: qmllint not found (Debian: qt6-declarative-dev-tools)" >&2
    status=1
elif [ ! -d "$BUILD_DIR/qml/Kivelle" ]; then
    echo "check-style: no built QML modules in $BUILD_DIR/qml; build first" >&2
    status=1
else
    report="$(mktemp)"
    trap 'rm -f "$report"' EXIT
    "$QMLLINT" -I "$BUILD_DIR/qml" --json "$report" "${qml[@]}" >/dev/null 2>&1
    read -r lint_warnings lint_files < <(python3 - "$report" "$ROOT" <<'PY'
import collections, json, os, sys
report, root = sys.argv[1], sys.argv[2]
with open(report, encoding="utf-8") as f:
    data = json.load(f)
count = 0
files = 0
kinds = collections.Counter()
for entry in data.get("files", []):
    warnings = [w for w in entry.get("warnings", []) if w.get("type") in ("warning", "critical")]
    if not warnings:
        continue
    files += 1
    name = os.path.relpath(entry.get("filename", "?"), root)
    for w in warnings:
        count += 1
        message = w.get("message", "").splitlines()[0]
        kinds[message.split(":")[0].split('"')[0].strip()] += 1
        print(f"qmllint: {name}:{w.get('line', 0)}:{w.get('column', 0)}: {message}", file=sys.stderr)
for kind, n in kinds.most_common(8):
    print(f"qmllint: {n:5d} × {kind}", file=sys.stderr)
print(count, files)
PY
    )
    [ "${lint_warnings:-1}" -eq 0 ] || status=1
fi

echo "check-style: clang-format: ${format_bad} of ${#cxx[@]} C++ files differ;" \
    "qmllint: ${lint_warnings:-?} warnings in ${lint_files:-?} of ${#qml[@]} QML files"
exit "$status"
