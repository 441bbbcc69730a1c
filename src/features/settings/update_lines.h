#pragma once

#include "catalog/catalog_repository.h"
#include "updates/changelog.h"
#include "updates/update_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace kivelle {

// What the user is told for each failure kind; empty for `none`.
QString failureMessage(UpdateFailure failure);

// A download fraction as a whole percentage, halves away from zero: "42%".
QString downloadPercent(double fraction);

// The program line: the state of the program channel, with the running
// version and the version of the release found (empty when none).
QString programLine(UpdateState state, UpdateFailure failure, const QString& runningVersion,
    const QString& releaseVersion, std::optional<double> progress);

// The catalog line, with the version of the catalog in use.
QString catalogLine(UpdateState state, UpdateFailure failure, const QString& catalogVersion);

// The entries of a release's notes: "## " + version, a line feed, the notes,
// parsed as a changelog. Empty when no entry has anything to show.
QList<ChangelogEntry> releaseNoteEntries(const QString& version, const QString& notes);

// The updates block's fixed texts.
struct UpdatesTexts {
    Q_GADGET
    QML_VALUE_TYPE(updatesTexts)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString line MEMBER line CONSTANT)
    Q_PROPERTY(QString restart MEMBER restart CONSTANT)
    Q_PROPERTY(QString whatsNew MEMBER whatsNew CONSTANT)
    Q_PROPERTY(QString checkNow MEMBER checkNow CONSTANT)
public:
    QString title = QStringLiteral("Обновления");
    QString line
        = QStringLiteral("Программа и каталог обновляются сами: проверка при запуске и каждые 6 часов.");
    QString restart = QStringLiteral("Перезапустить и обновить");
    QString whatsNew = QStringLiteral("Что нового");
    QString checkNow = QStringLiteral("Проверить сейчас");
};

// The state of the updates block of the settings page: its lines, whether the
// download bar and the release notes show, and its actions. Everything is
// read from the update service and the catalog repository when they change.
class UpdatesSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::UpdateService* service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY repoChanged)
    // The running program's version.
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY changed)
    Q_PROPERTY(QString programLine READ programLine NOTIFY changed)
    Q_PROPERTY(QString catalogLine READ catalogLine NOTIFY changed)
    // A check or a download runs on either channel.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // A downloaded program version waits to be installed.
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    // The program download runs and its fraction is known.
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // The release notes as the changelog view reads them; empty when nothing shows.
    // Parsed again only when the release or its notes change.
    Q_PROPERTY(QVariantList notes READ notes NOTIFY notesChanged)
    Q_PROPERTY(QString notesTitle READ notesTitle NOTIFY notesChanged)
    Q_PROPERTY(kivelle::UpdatesTexts labels READ labels CONSTANT)

public:
    explicit UpdatesSectionModel(QObject* parent = nullptr);

    UpdateService* service() const { return m_service; }
    void setService(UpdateService* service);
    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    QString version() const { return m_version; }
    void setVersion(const QString& version);

    QString programLine() const;
    QString catalogLine() const;
    bool busy() const;
    bool ready() const;
    bool showsProgress() const;
    double progress() const;
    QVariantList notes() const { return m_notes; }
    QString notesTitle() const { return m_notesTitle; }
    static UpdatesTexts labels() { return {}; }

    // Checks both channels now (does nothing while busy).
    Q_INVOKABLE void checkNow();
    // Loads the changelog and asks for the what's-new dialog with its
    // released entries. `changelogPath` replaces the built-in one (tests).
    Q_INVOKABLE void showWhatsNew();
    void setChangelogPath(const QString& path) { m_changelogPath = path; }

Q_SIGNALS:
    void serviceChanged();
    void repoChanged();
    void changed();
    void notesChanged();
    // The view opens the what's-new dialog with these entries and this title.
    void whatsNewRequested(const QVariantList& entries, const QString& title);

private:
    QCoro::Task<> runShowWhatsNew();
    void serviceChangedState();

    QString m_notesVersion;
    QString m_notesText;
    QVariantList m_notes;
    QString m_notesTitle;

    QPointer<UpdateService> m_service;
    QPointer<CatalogRepository> m_repo;
    QString m_version;
    QString m_changelogPath = QStringLiteral(":/CHANGELOG.md");
};

} // namespace kivelle
