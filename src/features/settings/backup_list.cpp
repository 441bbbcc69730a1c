/*
 * Lists the backups as rows for the page and keeps the BackupInfo behind each one, so that a
 * clicked row can be turned back into its backup. A request goes from setPending() to either
 * setFailed() or setBackups(). Both replace the data and the rows before the status, so a listener
 * of statusChanged finds the list already up to date.
 */
#include "backup_list.h"

#include <QFileInfo>

namespace kivelle {

QString backupKindLabel(const QString& file)
{
    if (file.contains(QStringLiteral("-before-import")))
        return QStringLiteral("перед загрузкой из файла");
    if (file.contains(QStringLiteral("-before-restore")))
        return QStringLiteral("перед восстановлением");
    if (file.contains(QStringLiteral("-before-update")))
        return QStringLiteral("перед обновлением");
    if (file.contains(QStringLiteral("-manual")))
        return QStringLiteral("вручную");
    // A name with none of the marks above counts as a backup made at startup.
    return QStringLiteral("при запуске");
}

BackupList::BackupList(QObject* parent)
    : KeyedListModel(rolesOf(BackupRow::staticMetaObject), parent)
{ }

QString BackupList::message() const
{
    switch (m_status) {
    case Status::Failed:
        return QStringLiteral("Не удалось прочитать список копий.");
    case Status::Empty:
        return QStringLiteral("Копий пока нет — первая появится при следующем запуске.");
    default:
        return {};
    }
}

const BackupInfo* BackupList::at(int row) const
{
    // Points into m_backups, so it holds only until the next setBackups() or setFailed(); copy the
    // entry to keep it longer.
    return row >= 0 && row < m_backups.size() ? &m_backups.at(row) : nullptr;
}

void BackupList::setPending()
{
    setStatus(Status::Pending);
}

void BackupList::setFailed()
{
    m_backups.clear();
    setRows({});
    setStatus(Status::Failed);
}

void BackupList::setBackups(QList<BackupInfo> backups)
{
    QList<BackupRow> rows;
    rows.reserve(backups.size());
    // Rows are made in the order of the backups, which at() depends on, and before the move below
    // empties the list.
    for (const BackupInfo& backup : backups)
        rows.append({ backup.file, ProgressStore::fmt(backup.time), backupKindLabel(backup.file) });
    m_backups = std::move(backups);
    setRecords(rows);
    setStatus(m_backups.isEmpty() ? Status::Empty : Status::Listed);
}

void BackupList::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace kivelle
