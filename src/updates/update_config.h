#pragma once

#include <QString>
#include <QStringList>

namespace kivelle {

// The update settings a build carries: where to ask, with which tokens, which
// release keys to trust.
struct UpdateConfig {
    QStringList servers; // base URLs, primary first, without a trailing slash
    QString programToken;
    QString catalogToken;
    QStringList trustedKeys; // 64 lowercase hex digits each
    QString communityUrl;

    // True when both tokens, at least one server and one well-formed key are
    // set. A build without them schedules no checks.
    bool carriesUpdateKeys() const;

    // Builds the configuration from ";"-separated texts (entries are trimmed,
    // empty ones dropped, a trailing "/" of a server removed).
    static UpdateConfig fromTexts(const QString& servers, const QString& programToken,
        const QString& catalogToken, const QString& trustedKeys, const QString& communityUrl);

    // The configuration compiled into this build.
    static UpdateConfig fromBuild();
};

// True for a text of exactly 64 lowercase hexadecimal digits.
bool isHexKey(const QString& key);

} // namespace kivelle
