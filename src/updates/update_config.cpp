/*
 * Turns the build's update settings, held as plain texts, into an UpdateConfig and decides whether
 * that is enough to ask for updates. fromBuild hands the compiled-in texts to fromTexts, which
 * trims and splits them without judging them. carriesUpdateKeys judges the result later, with
 * isHexKey for the keys.
 */
#include "updates/update_config.h"

#include "updates/build_settings.h"

#include <QRegularExpression>

namespace kivelle {

namespace {

QStringList splitList(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out << trimmed;
    }
    return out;
}

} // namespace

bool isHexKey(const QString& key)
{
    static const QRegularExpression hexKey(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    return hexKey.match(key).hasMatch();
}

bool UpdateConfig::carriesUpdateKeys() const
{
    if (programToken.isEmpty() || catalogToken.isEmpty() || servers.isEmpty())
        return false;
    // One well-formed key is enough; malformed entries stay in the list and do not turn updates
    // off.
    for (const QString& key : trustedKeys) {
        if (isHexKey(key))
            return true;
    }
    return false;
}

UpdateConfig UpdateConfig::fromTexts(const QString& servers, const QString& programToken,
    const QString& catalogToken, const QString& trustedKeys, const QString& communityUrl)
{
    UpdateConfig config;
    // Slashes go after the trimming, so an entry can become empty here: "host// ; /" gives "host"
    // alone.
    for (QString server : splitList(servers)) {
        while (server.endsWith(QLatin1Char('/')))
            server.chop(1);
        if (!server.isEmpty())
            config.servers << server;
    }
    config.programToken = programToken.trimmed();
    config.catalogToken = catalogToken.trimmed();
    config.trustedKeys = splitList(trustedKeys);
    config.communityUrl = communityUrl.trimmed();
    return config;
}

UpdateConfig UpdateConfig::fromBuild()
{
    return fromTexts(QString::fromUtf8(buildsettings::kUpdateServers),
        QString::fromUtf8(buildsettings::kProgramToken), QString::fromUtf8(buildsettings::kCatalogToken),
        QString::fromUtf8(buildsettings::kTrustedKeys), QString::fromUtf8(buildsettings::kCommunityUrl));
}

} // namespace kivelle
