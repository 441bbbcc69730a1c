/*
 * Turns update states and failures into the Russian lines of the updates block, and keeps the
 * model that the view binds to. The free functions are pure and hold the wording; the model's
 * getters read the service and repository afresh on each call and pass what they find to those
 * functions. Only the release notes are cached, because they need parsing. A change in the service
 * passes through serviceChangedState, which refreshes that cache before it emits changed; a change
 * in the repository emits changed directly.
 */
#include "update_lines.h"

#include "app/log.h"
#include "catalog/catalog_repository.h"
#include "ui/changelog_model.h"
#include "ui/rewatch.h"

#include <QLatin1Char>

#include <cmath>

namespace kivelle {

QString failureMessage(UpdateFailure failure)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a new failure kind here. The return after the switch covers a value outside the enum.
    switch (failure) {
    case UpdateFailure::none:
        return {};
    case UpdateFailure::disabled:
        return QStringLiteral("Эта сборка без ключа обновлений — обновляется только вручную.");
    case UpdateFailure::network:
        return QStringLiteral("Нет связи с сервером обновлений. Проверим позже.");
    case UpdateFailure::unauthorized:
        return QStringLiteral("Сервер не принял ключ этой сборки.");
    case UpdateFailure::notFound:
        return QStringLiteral("На сервере пока нет релизов.");
    case UpdateFailure::server:
        return QStringLiteral("Сервер обновлений ответил ошибкой.");
    case UpdateFailure::signature:
        return QStringLiteral("Подпись обновления не сошлась — ставить его небезопасно.");
    case UpdateFailure::checksum:
        return QStringLiteral("Файл скачался с ошибкой. Попробуем ещё раз позже.");
    case UpdateFailure::io:
        return QStringLiteral("Не удалось записать файл на диск.");
    }
    return {};
}

// Rounding can reach the end early: 0.125 gives "13%", and 0.996 already gives "100%" while the
// download still runs.
QString downloadPercent(double fraction)
{
    // std::round takes halves away from zero.
    return QString::number(qint64(std::round(fraction * 100.0))) + QLatin1Char('%');
}

QString programLine(UpdateState state, UpdateFailure failure, const QString& runningVersion,
    const QString& releaseVersion, std::optional<double> progress)
{
    switch (state) {
    case UpdateState::idle:
        return QStringLiteral("Версия ") + runningVersion;
    case UpdateState::checking:
        return QStringLiteral("Проверяем…");
    case UpdateState::upToDate:
        return QStringLiteral("Версия ") + runningVersion + QStringLiteral(" — последняя");
    case UpdateState::downloading:
        // With release 1.2.0 and 0.42 the line ends in "1.2.0… 42%"; while the fraction is unknown
        // it stops after the ellipsis and its space.
        return QStringLiteral("Скачиваем версию ") + releaseVersion + QStringLiteral("… ")
            + (progress ? downloadPercent(*progress) : QString());
    case UpdateState::ready:
        return QStringLiteral("Готова версия ") + releaseVersion
            + QStringLiteral(" — установится при перезапуске");
    case UpdateState::failed:
        return failureMessage(failure);
    }
    return {};
}

QString catalogLine(UpdateState state, UpdateFailure failure, const QString& catalogVersion)
{
    switch (state) {
    case UpdateState::checking:
        return QStringLiteral("Каталог: проверяем…");
    case UpdateState::downloading:
        return QStringLiteral("Каталог: скачиваем…");
    case UpdateState::failed:
        return QStringLiteral("Каталог: ") + failureMessage(failure);
    case UpdateState::upToDate:
        return QStringLiteral("Каталог ") + catalogVersion + QStringLiteral(" — последний");
    // Idle and ready share the plain line with the version, so a catalog has no wording of its own
    // for waiting to be installed.
    default:
        return QStringLiteral("Каталог ") + catalogVersion;
    }
}

QList<ChangelogEntry> releaseNoteEntries(const QString& version, const QString& notes)
{
    const QList<ChangelogEntry> entries
        = parseChangelog(QStringLiteral("## ") + version + QLatin1Char('\n') + notes);
    // One entry with content keeps the whole list, empty ones included; the list is dropped only
    // when all of them are empty.
    for (const ChangelogEntry& entry : entries) {
        if (!entry.isEmpty())
            return entries;
    }
    return {};
}

// ---- UpdatesSectionModel ---------------------------------------------------

UpdatesSectionModel::UpdatesSectionModel(QObject* parent)
    : QObject(parent)
{ }

void UpdatesSectionModel::setService(UpdateService* service)
{
    if (!rewatch(
            m_service, service, this, &UpdateService::changed, &UpdatesSectionModel::serviceChangedState))
        return;
    Q_EMIT serviceChanged();
    // Called at once, since the new service may already hold a state and would otherwise not show
    // until its next signal. It also emits changed, and with a null service it clears the notes.
    serviceChangedState();
}

void UpdatesSectionModel::setRepo(CatalogRepository* repo)
{
    if (!rewatch(m_repo, repo, this, &CatalogRepository::changed, &UpdatesSectionModel::changed))
        return;
    // The notes don't depend on the repository, so the cache stays as it is and only the lines are
    // read again.
    Q_EMIT repoChanged();
    Q_EMIT changed();
}

void UpdatesSectionModel::setVersion(const QString& version)
{
    if (m_version == version)
        return;
    m_version = version;
    Q_EMIT changed();
}

void UpdatesSectionModel::serviceChangedState()
{
    const QString version = m_service ? m_service->programVersion() : QString();
    const QString text = m_service ? m_service->programNotes() : QString();
    const bool hasNotes = m_service && m_service->hasProgramRelease() && !text.isEmpty();
    // Download progress also arrives through this path, so equal version and text skip the
    // parsing. The last condition clears notes still on show when the release is gone but its
    // strings stayed the same.
    if (version != m_notesVersion || text != m_notesText || (!hasNotes && !m_notes.isEmpty())) {
        m_notesVersion = version;
        m_notesText = text;
        m_notes = hasNotes ? changelogToVariant(releaseNoteEntries(version, text)) : QVariantList();
        // The title follows the parsed list rather than hasNotes: text that isn't empty can still
        // yield no entries, and then no title may stand alone.
        m_notesTitle = m_notes.isEmpty() ? QString() : QStringLiteral("Что изменится в ") + version;
        // Emitted after all four fields are set, because bindings read the getters during the
        // signal.
        Q_EMIT notesChanged();
    }
    Q_EMIT changed();
}

QString UpdatesSectionModel::programLine() const
{
    if (!m_service)
        return QStringLiteral("Версия ") + m_version;
    // The namespace is needed: inside the class the member of the same name hides the free
    // function.
    return kivelle::programLine(m_service->programState(), m_service->programFailure(), m_version,
        m_service->programVersion(), m_service->downloadProgress());
}

QString UpdatesSectionModel::catalogLine() const
{
    const auto catalog = m_repo ? m_repo->catalog() : nullptr;
    const QString version = catalog ? catalog->version() : QString();
    if (!m_service)
        return kivelle::catalogLine(UpdateState::idle, UpdateFailure::none, version);
    return kivelle::catalogLine(m_service->catalogState(), m_service->catalogFailure(), version);
}

bool UpdatesSectionModel::busy() const
{
    if (!m_service)
        return false;
    auto active = [](UpdateState s) { return s == UpdateState::checking || s == UpdateState::downloading; };
    return active(m_service->programState()) || active(m_service->catalogState());
}

bool UpdatesSectionModel::ready() const
{
    return m_service && m_service->programState() == UpdateState::ready;
}

bool UpdatesSectionModel::showsProgress() const
{
    return m_service && m_service->programState() == UpdateState::downloading
        && m_service->downloadProgress().has_value();
}

double UpdatesSectionModel::progress() const
{
    // An unknown fraction also reads as 0.0, so showsProgress is what tells it from a download
    // that has just begun.
    return m_service ? m_service->downloadProgress().value_or(0.0) : 0.0;
}

void UpdatesSectionModel::checkNow()
{
    // A ready program update doesn't count as busy, so a new check can still be started then.
    if (!m_service || busy())
        return;
    m_service->checkNow();
}

void UpdatesSectionModel::showWhatsNew()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Its errors must therefore be handled inside the coroutine.
    runShowWhatsNew();
}

QCoro::Task<> UpdatesSectionModel::runShowWhatsNew()
{
    // The model can be destroyed while the load is awaited, so this guard is taken before the
    // first suspension and tested before the signal is emitted.
    QPointer<UpdatesSectionModel> self(this);
    QList<ChangelogEntry> entries;
    try {
        auto loading = loadChangelog(m_changelogPath);
        entries = releasedEntries(co_await loading);
    } catch (const std::exception& error) {
        // This path may run after the model is gone, so it must touch no members. A failed load is
        // only logged, and no dialog is requested.
        qCWarning(lcKivelle).noquote() << QStringLiteral("что нового: ") + QString::fromUtf8(error.what());
        co_return;
    }
    if (!self)
        co_return;
    Q_EMIT whatsNewRequested(changelogToVariant(entries), QStringLiteral("Что нового в Kivelle"));
}

} // namespace kivelle
