#pragma once

#include "progress/progress_store.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// The kind of a backup, from its file name: "перед загрузкой из файла",
// "перед восстановлением", "перед обновлением", "вручную", else "при запуске".
QString backupKindLabel(const QString& file);

// The backups of the settings page, newest first, and the state of the
// request that lists them.
class BackupList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings controller owns the backup list")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The line shown instead of rows when the list failed or is empty.
    Q_PROPERTY(QString message READ message NOTIFY statusChanged)

public:
    enum class Status { Pending, Failed, Empty, Listed };
    Q_ENUM(Status)

    enum Role {
        FileRole = Qt::UserRole + 1, // `file`: the backup's full path
        TimeRole, // `time`: its time as "dd.MM.yyyy HH:mm"
        KindRole, // `kind`: what made it, as the user reads it
    };

    explicit BackupList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Status status() const { return m_status; }
    QString message() const;
    // The row's backup; nullptr outside the list.
    const BackupInfo* at(int row) const;

    // A new request runs: the rows stay until it ends.
    void setPending();
    void setFailed();
    void setBackups(QList<BackupInfo> backups);

Q_SIGNALS:
    void statusChanged();

private:
    void setStatus(Status status);

    QList<BackupInfo> m_backups;
    Status m_status = Status::Pending;
};

} // namespace kivelle
