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
    return QStringLiteral("при запуске");
}

BackupList::BackupList(QObject* parent)
    : QAbstractListModel(parent)
{ }

int BackupList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_backups.size());
}

QVariant BackupList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BackupInfo& backup = m_backups.at(index.row());
    switch (role) {
    case FileRole:
        return backup.file;
    case TimeRole:
    case Qt::DisplayRole:
        return ProgressStore::fmt(backup.time);
    case KindRole:
        return backupKindLabel(backup.file);
    default:
        return {};
    }
}

QHash<int, QByteArray> BackupList::roleNames() const
{
    return { { FileRole, "file" }, { TimeRole, "time" }, { KindRole, "kind" } };
}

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
    return row >= 0 && row < m_backups.size() ? &m_backups.at(row) : nullptr;
}

void BackupList::setPending()
{
    setStatus(Status::Pending);
}

void BackupList::setFailed()
{
    if (!m_backups.isEmpty()) {
        beginResetModel();
        m_backups.clear();
        endResetModel();
    }
    setStatus(Status::Failed);
}

void BackupList::setBackups(QList<BackupInfo> backups)
{
    beginResetModel();
    m_backups = std::move(backups);
    endResetModel();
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
