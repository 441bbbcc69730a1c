#pragma once

#include <QByteArray>
#include <QString>

#include <sodium.h>

// The Ed25519 key pair the release target trusts and its seeds are signed
// with, made from a fixed seed so that the committed seeds stay valid. It
// signs nothing but fuzz inputs.
struct FuzzReleaseKey {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

    FuzzReleaseKey()
    {
        if (sodium_init() < 0)
            std::abort();
        const QByteArray seed = QByteArrayLiteral("kivelle fuzz release key seed 01");
        static_assert(sizeof("kivelle fuzz release key seed 01") - 1 == crypto_sign_SEEDBYTES);
        crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
            reinterpret_cast<unsigned char*>(secretKey.data()),
            reinterpret_cast<const unsigned char*>(seed.constData()));
    }

    QString publicHex() const { return QString::fromLatin1(publicKey.toHex()); }

    // Base64 of the detached signature of `message`.
    QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
            reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
            reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature.toBase64();
    }
};
