/*
 * Checks the verification of release signatures with releases that are sound, badly signed, or
 * properly signed over a malformed manifest. signedWith() turns a manifest and a kind of damage
 * into the signed JSON, the data slots list the rows, and the test slots compare the reason
 * carried by the exception with the expected text. Because the reasons are compared word for word,
 * a rewording in the verifier must be repeated here. Both key pairs are generated with the test
 * object, and trustedKeys() offers just one of them to the verifier.
 */
#include "publishing/release_publishing.h"
#include "updates/release_signature.h"
#include "updates/update_config.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace kivelle;

namespace {

const QString kHash = QString(64, QLatin1Char('a'));
// One arg() call fills both %1 places, since both carry the lowest number. The second file has
// size 0, so an empty file counts as valid, and the text has to end with a line feed (see the
// broken rows below).
const QString kGood
    = QStringLiteral("quillfen-release-v1\napp kivelle\nversion 1.2.0\nfile %1 10 kivelle-setup.exe\n"
                     "file %1 0 notes.txt\n")
          .arg(kHash);

enum class Sig { Good, NotBase64, Unpadded, Short, Long, OtherText, UntrustedKey };

} // namespace

class TestReleaseSignature : public QObject {
    Q_OBJECT

    ReleaseKeyPair trusted = generateReleaseKeyPair();
    ReleaseKeyPair stranger = generateReleaseKeyPair();

    QStringList trustedKeys() const
    {
        // A malformed entry is ignored; the real key follows it.
        return { QStringLiteral("not-a-key"), QString::fromLatin1(trusted.publicKey.toHex()) };
    }

    nlohmann::json signedWith(const QString& manifest, Sig mode) const
    {
        // OtherText signs the manifest plus one letter, so the signature itself is sound but
        // belongs to another text; the next statement puts the plain manifest into the JSON.
        nlohmann::json signature
            = signManifest(mode == Sig::OtherText ? manifest + QStringLiteral("x") : manifest,
                mode == Sig::UntrustedKey ? stranger.secretKey : trusted.secretKey);
        signature["manifest"] = manifest.toStdString();
        // Back to raw bytes, so that the length can be changed by exactly one byte and encoded
        // again.
        const QByteArray sig
            = QByteArray::fromBase64(QByteArray::fromStdString(signature["sig"].get<std::string>()));
        switch (mode) {
        case Sig::NotBase64:
            signature["sig"] = "@@@@";
            break;
        // 64 bytes encode to 88 characters ending in two equals signs; this leaves 86, which a
        // lenient decoder would still accept.
        case Sig::Unpadded:
            signature["sig"] = sig.toBase64(QByteArray::OmitTrailingEquals).toStdString();
            break;
        // 63 bytes make 84 characters without padding: flawless base64 whose only fault is the
        // length.
        case Sig::Short:
            signature["sig"] = sig.left(63).toBase64().toStdString();
            break;
        // 65 bytes take 88 characters, as many as the right 64 do, so a check of the text length
        // alone would miss it.
        case Sig::Long:
            signature["sig"] = (sig + 'x').toBase64().toStdString();
            break;
        default:
            break;
        }
        return signature;
    }

private Q_SLOTS:
    void verifies_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("failure");

        // Doubles as the marker for success: verifies() takes an empty failure text to mean that
        // nothing may be thrown.
        const QString ok;
        const QString corrupt = QStringLiteral("манифест повреждён");
        const QString other = QStringLiteral("подпись от другого приложения или другой версии");
        const auto good = int(Sig::Good);
        QTest::newRow("valid") << kGood << good << "kivelle"
                               << "1.2.0" << ok;
        QTest::newRow("untrusted key") << kGood << int(Sig::UntrustedKey) << "kivelle"
                                       << "1.2.0"
                                       << "подписано неизвестным ключом";
        QTest::newRow("sig not base64") << kGood << int(Sig::NotBase64) << "kivelle"
                                        << "1.2.0"
                                        << "подпись повреждена";
        QTest::newRow("sig unpadded") << kGood << int(Sig::Unpadded) << "kivelle"
                                      << "1.2.0"
                                      << "подпись повреждена";
        QTest::newRow("sig 63 bytes") << kGood << int(Sig::Short) << "kivelle"
                                      << "1.2.0"
                                      << "подпись повреждена";
        QTest::newRow("sig 65 bytes") << kGood << int(Sig::Long) << "kivelle"
                                      << "1.2.0"
                                      << "подпись повреждена";
        QTest::newRow("sig of other text") << kGood << int(Sig::OtherText) << "kivelle"
                                           << "1.2.0"
                                           << "подпись не сходится";
        // The signature is valid and the name begins with the expected one, so a comparison by
        // prefix would let a catalog release pass as the program.
        QTest::newRow("catalog manifest as program")
            << QString(kGood).replace("app kivelle", "app kivelle-catalog") << good << "kivelle"
            << "1.2.0" << other;
        QTest::newRow("other version") << kGood << good << "kivelle"
                                       << "1.2.1" << other;
        QTest::newRow("two spaces after app") << QString(kGood).replace("app ", "app  ") << good << "kivelle"
                                              << "1.2.0" << other;

        const QString line = QStringLiteral("file %1 10 a.bin\n").arg(kHash);
        const QString head = QStringLiteral("quillfen-release-v1\napp kivelle\nversion 1.2.0\n");
        // Each text is signed with the trusted key, so only the form of the manifest can cause the
        // rejection. The upper-case row raises the whole line and then restores the keyword and
        // the name, leaving just the hash changed. The oversized number has twenty nines, above
        // 18446744073709551615, the largest unsigned 64-bit value.
        const struct {
            const char* name;
            QString text;
        } broken[] = {
            { "no final line feed", kGood.chopped(1) },
            { "windows line ends", QString(kGood).replace("\n", "\r\n") },
            { "no file line", head },
            { "wrong tag", QString(kGood).replace("v1", "v2") },
            { "duplicate name", head + line + line },
            { "upper-case hash", head + line.toUpper().replace("FILE", "file").replace("A.BIN", "a.bin") },
            { "size with plus", head + QString(line).replace(" 10 ", " +10 ") },
            { "size beyond 64 bits", head + QString(line).replace(" 10 ", " 99999999999999999999 ") },
            { "name starts with dot", head + QString(line).replace("a.bin", ".bin") },
            { "two spaces in file line", head + QString(line).replace(" 10", "  10") },
            { "trailing space", head + QString(line).replace("a.bin\n", "a.bin \n") },
            { "empty line between files", head + line + "\n" + QString(line).replace("a.bin", "b.bin") },
            { "no version line", QStringLiteral("quillfen-release-v1\napp kivelle\n") + line + line },
        };
        for (const auto& c : broken)
            QTest::newRow(c.name) << c.text << good << "kivelle"
                                  << "1.2.0" << corrupt;
    }

    // Covers both outcomes: a faulty manifest that passes stops at the first check after the call,
    // and a good one that throws fails because its reason is compared with an empty text.
    void verifies()
    {
        QFETCH(QString, manifest);
        QFETCH(int, mode);
        QFETCH(QString, app);
        QFETCH(QString, version);
        QFETCH(QString, failure);

        const nlohmann::json signature = signedWith(manifest, Sig(mode));
        try {
            const SignedFiles files = verifyReleaseSignature(signature, app, version, trustedKeys());
            QVERIFY2(failure.isEmpty(), "a faulty release passed");
            QCOMPARE(files.names(), QStringList({ "kivelle-setup.exe", "notes.txt" }));
            QCOMPARE(files.value("kivelle-setup.exe"), (SignedFile { kHash, 10 }));
            QCOMPARE(files.value("notes.txt").size, 0);
        } catch (const ReleaseSignatureException& e) {
            QCOMPARE(e.reason(), failure);
            QCOMPARE(e.message(), "ReleaseSignatureException: " + failure);
        }
    }

    // None of these has a text in all three fields. The key "k" is not a trusted one either, so
    // the expected reason also shows that the shape is checked before the key is looked up.
    void rejectsUnsignedShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing") << QByteArray("null");
        QTest::newRow("text") << QByteArray("\"sig\"");
        QTest::newRow("no key") << QByteArray(R"({"manifest":"m","sig":"s"})");
        QTest::newRow("sig not text") << QByteArray(R"({"manifest":"m","sig":5,"key":"k"})");
        QTest::newRow("manifest null") << QByteArray(R"({"manifest":null,"sig":"s","key":"k"})");
    }

    void rejectsUnsignedShapes()
    {
        QFETCH(QByteArray, json);
        try {
            verifyReleaseSignature(
                nlohmann::json::parse(json.toStdString()), "kivelle", "1.2.0", trustedKeys());
            QFAIL("an unsigned release passed");
        } catch (const ReleaseSignatureException& e) {
            QCOMPARE(e.reason(), QStringLiteral("версия не подписана"));
        }
    }

    void unknownKeyIsReportedBeforeTheSignatureIsDecoded()
    {
        // Two faults at once: key and signature text are both bad. The reason must name the key,
        // which fixes the order of the checks.
        nlohmann::json signature = signedWith(kGood, Sig::NotBase64);
        signature["key"] = "0000000000000000";
        try {
            verifyReleaseSignature(signature, "kivelle", "1.2.0", trustedKeys());
            QFAIL("an unknown key passed");
        } catch (const ReleaseSignatureException& e) {
            QCOMPARE(e.reason(), QStringLiteral("подписано неизвестным ключом"));
        }
    }

    // In a PCRE pattern $ also matches before a final line feed, so a check anchored with it would
    // accept the second row.
    void namesAndKeysEndWhereTheyEnd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hexKey");
        const QString key(64, QLatin1Char('a'));
        QTest::newRow("plain") << "kivelle-setup.exe" << true << key << true;
        QTest::newRow("line feed after") << "kivelle-setup.exe\n" << false << key + "\n" << false;
        QTest::newRow("line feed inside")
            << "kivelle\nsetup.exe" << false << key.left(32) + "\n" + key.left(32) << false;
    }

    void namesAndKeysEndWhereTheyEnd()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QFETCH(QString, key);
        QFETCH(bool, hexKey);
        QCOMPARE(isSafeReleaseName(name), safe);
        QCOMPARE(isHexKey(key), hexKey);
    }

    // The id is the first 8 bytes of the digest, as 16 hex digits, and the digest covers the raw
    // key bytes, not their hex text.
    void keyIdIsTheHashPrefix()
    {
        const QByteArray key = bytesFromHex(QString(64, QLatin1Char('0')));
        QCOMPARE(key.size(), 32);
        // SHA-256 of 32 zero bytes.
        QCOMPARE(releaseKeyId(key), QStringLiteral("66687aadf862bd77"));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestReleaseSignature)
#include "tst_release_signature.moc"
