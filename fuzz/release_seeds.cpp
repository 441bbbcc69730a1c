// Writes the seeds of the release target into a folder: release answers in
// the shapes the update client meets, signed with the target's key
// (fuzz_release_key.h), and a few that each break one rule.
//   fuzz_release_seeds fuzz/corpus/release

#include "fuzz_release_key.h"

#include "updates/release_signature.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace kivelle;
using nlohmann::json;

namespace {

// Both hashes are 64 lowercase hex digits, the form the release target requires of an accepted
// file's sha256. They are not taken from real files: the seeds carry only names, sizes and hashes.
const std::string kHashA(64, 'a');
const std::string kHashB = "3f0c1d5e8b9a7264c0ffee1234567890abcdef0123456789abcdef0123456789";

// `files` is appended as it is, so each of its lines must read "file HASH SIZE NAME" and bring its
// own line feed.
std::string manifest(const std::string& app, const std::string& version, const std::string& files)
{
    return std::string(kManifestTag) + "\napp " + app + "\nversion " + version + "\n" + files;
}

// The signature covers exactly the bytes stored under "manifest". A changed manifest text must
// pass through here again, or its signature no longer matches.
json signatureOf(const std::string& text, const FuzzReleaseKey& key)
{
    // Each element is a pair starting with a string, so nlohmann builds an object from the list,
    // not an array.
    return { { "manifest", text }, { "sig", key.sign(QByteArray::fromStdString(text)).toStdString() },
        { "key", releaseKeyId(key.publicKey).toStdString() } };
}

json answer(
    const std::string& version, const json& signature, const json& files, const std::string& notes = {})
{
    json object = { { "version", version }, { "signature", signature }, { "files", files } };
    // Without notes the key is absent, which is a different input from an empty string.
    if (!notes.empty())
        object["notes"] = notes;
    return object;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    // The key comes from a fixed seed and Ed25519 signatures are deterministic, so running the
    // program again gives the same signatures.
    const FuzzReleaseKey key;
    // Exits with 1 on a failed open or write. A folder that mkpath could not create shows up here
    // too, as a failed open.
    const auto write = [&](const char* name, const json& value) {
        QFile file(dir + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(QByteArray::fromStdString(value.dump(1))) < 0)
            std::exit(1);
    };

    // The second file has size 0, the smallest the target's check on accepted files admits.
    const std::string program = manifest("kivelle", "1.2.0",
        "file " + kHashA + " 1048576 kivelle-setup-1.2.0.exe\nfile " + kHashB + " 0 notes.txt\n");
    // The answer says "v1.2.0" where the manifest says "1.2.0", and the two URLs cover both https
    // and http.
    write("program.json",
        answer("v1.2.0", signatureOf(program, key),
            { { { "name", "kivelle-setup-1.2.0.exe" },
                  { "url", "https://example.org/f/kivelle-setup-1.2.0.exe" } },
                { { "name", "notes.txt" }, { "url", "http://example.org/notes.txt" } } },
            "## 1.2.0 — 01.03.2024\n### Новое\n- Что-то новое\n"));

    const std::string catalog
        = manifest("kivelle-catalog", "2024.03", "file " + kHashB + " 5120 catalog-2024.03.zip\n");
    write("catalog.json",
        answer("2024.03", signatureOf(catalog, key),
            { { { "name", "catalog-2024.03.zip" }, { "url", "https://example.org/catalog-2024.03.zip" } } }));

    // Files the client must drop: unsigned, unsafe names, relative and local URLs.
    write("dropped-files.json",
        answer("V2024.03", signatureOf(catalog, key),
            { 7, { { "name", "catalog-2024.03.zip" }, { "url", "file:///etc/passwd" } },
                { { "name", "catalog-2024.03.zip" }, { "url", "/relative" } },
                { { "name", "../catalog-2024.03.zip" }, { "url", "https://example.org/x" } },
                { { "name", ".hidden" }, { "url", "https://example.org/x" } },
                { { "name", "unsigned.zip" }, { "url", "https://example.org/unsigned.zip" } },
                { { "name", "catalog-2024.03.zip" }, { "url", "https://[::1]:8443/c.zip" } } }));

    // Each breaks one rule of the manifest, behind a valid signature.
    const std::string duplicate
        = manifest("kivelle", "1.0.0", "file " + kHashA + " 1 a.exe\nfile " + kHashA + " 1 a.exe\n");
    // The empty file list leaves the manifest as the only place where the repeated a.exe appears.
    write("duplicate-name.json", answer("1.0.0", signatureOf(duplicate, key), json::array()));
    // Spelled out by hand because manifest() ends its lines with a bare line feed.
    const std::string crlf
        = std::string(kManifestTag) + "\r\napp kivelle\r\nversion 1.0.0\r\nfile " + kHashA + " 1 a.exe\r\n";
    write("crlf.json", answer("1.0.0", signatureOf(crlf, key), json::array()));
    // The size is beyond any 64-bit integer, whose unsigned maximum is about 1.8e19.
    const std::string huge
        = manifest("kivelle", "1.0.0", "file " + kHashA + " 99999999999999999999999 a.exe\n");
    // Unlike the seeds around it, this one lists the file, so that the answer refers to the entry
    // with the oversized number.
    write("huge-size.json",
        answer(
            "1.0.0", signatureOf(huge, key), { { { "name", "a.exe" }, { "url", "https://e.org/a.exe" } } }));
    // The signature is genuine, but it covers 1.2.0 while the answer claims 1.2.1.
    write("other-version.json", answer("1.2.1", signatureOf(program, key), json::array()));

    // The signature itself is wrong.
    json shortSig = signatureOf(program, key);
    // One byte short of the 64 of an Ed25519 signature. 63 bytes still make well-formed Base64 (84
    // characters, no padding), so only the decoded length is wrong.
    shortSig["sig"] = QByteArray(63, 'x').toBase64().toStdString();
    write("short-sig.json", answer("1.2.0", shortSig, json::array()));
    json unknownKey = signatureOf(program, key);
    // The manifest and signature still belong together; only the id is not the one computed from
    // the signing key.
    unknownKey["key"] = "0123456789abcdef";
    write("unknown-key.json", answer("1.2.0", unknownKey, json::array()));
    // With no "signature" at all, the target has no manifest to sign anew and parses the answer
    // only once.
    write("unsigned.json", json { { "version", "1.2.0" }, { "files", json::array() } });
    write("not-object.json", json::array({ "version", 1 }));
    return 0;
}
