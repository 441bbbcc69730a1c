// The body of a release answer, as the update client reads it: UTF-8, JSON,
// then the release with its signed manifest. Each input runs twice: as it
// stands (the signature checks) and signed anew with the trusted key, so that
// the manifest parser and the file list behind a valid signature are reached.

#include "fuzz_check.h"
#include "fuzz_release_key.h"

#include "app/errors.h"
#include "updates/release_signature.h"
#include "updates/update_client.h"

#include <QByteArray>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

using namespace kivelle;

namespace {

const FuzzReleaseKey& fuzzKey()
{
    static const FuzzReleaseKey key;
    return key;
}

QStringList trustedKeys()
{
    // A malformed entry is ignored; the second key signs nothing here.
    return { QStringLiteral("not a key"), fuzzKey().publicHex(), QString(64, QLatin1Char('7')) };
}

std::optional<Manifest> manifestOf(const QString& text)
{
    try {
        return parseManifest(text);
    } catch (const ReleaseSignatureException&) {
        return std::nullopt;
    }
}

// Every file of an accepted release is safe to fetch and is the manifest's.
void checkRelease(const Release& release, const std::optional<Manifest>& manifest)
{
    static const QRegularExpression sha(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    for (const ReleaseFile& file : release.files) {
        FUZZ_CHECK(isSafeReleaseName(file.name));
        FUZZ_CHECK(file.url.isValid());
        FUZZ_CHECK(file.url.scheme() == QLatin1String("https") || file.url.scheme() == QLatin1String("http"));
        FUZZ_CHECK(sha.match(file.sha256).hasMatch());
        FUZZ_CHECK(file.size >= 0);
        FUZZ_CHECK(manifest && manifest->files.contains(file.name));
        FUZZ_CHECK(manifest->files.value(file.name) == (SignedFile { file.sha256, file.size }));
    }
}

void parse(const nlohmann::json& answer, const std::optional<Manifest>& manifest)
{
    for (const char* app : { "kivelle", "kivelle-catalog" }) {
        try {
            checkRelease(parseRelease(QString::fromLatin1(app), answer, trustedKeys()), manifest);
        } catch (const ReleaseSignatureException&) {
        } catch (const MalformedAnswerException&) { }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    nlohmann::json answer;
    try {
        answer = decodeReleaseAnswer(bytes);
    } catch (const MalformedAnswerException&) {
        return 0;
    }

    const nlohmann::json* signature = nullptr;
    if (answer.is_object()) {
        const auto it = answer.find("signature");
        if (it != answer.end() && it->is_object())
            signature = &*it;
    }
    const nlohmann::json* manifestText = nullptr;
    if (signature) {
        const auto it = signature->find("manifest");
        if (it != signature->end() && it->is_string())
            manifestText = &*it;
    }
    std::optional<Manifest> manifest;
    if (manifestText)
        manifest = manifestOf(QString::fromStdString(manifestText->get<std::string>()));

    parse(answer, manifest);

    if (manifestText) {
        nlohmann::json resigned = answer;
        nlohmann::json& object = resigned["signature"];
        const std::string& text = manifestText->get_ref<const std::string&>();
        object["sig"] = fuzzKey().sign(QByteArray::fromStdString(text)).toStdString();
        object["key"] = releaseKeyId(fuzzKey().publicKey).toStdString();
        parse(resigned, manifest);
    }
    return 0;
}
