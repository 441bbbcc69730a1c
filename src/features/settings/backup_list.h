#pragma once

#include "progress/progress_store.h"
#include "ui/keyed_list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// The kind of a backup, from its file name: "перед загрузкой из файла",
// "перед восстановлением", "перед обновлением", "вручную", else "при запуске".
QString backupKindLabel(const QString& file);

// One backup as the settings page lists it.
struct BackupRow {
    Q_GADGET
    // The backup's full path; the key.
    Q_PROPERTY(QString file MEMBER file)
    // Its time as "dd.MM.yyyy HH:mm".
    Q_PROPERTY(QString time MEMBER time)
    // What made it, as the user reads it.
    Q_PROPERTY(QString kind MEMBER kind)
public:
    QString file;
    QString time;
    QString kind;
};

// The backups of the settings page, newest first (BackupRow records), and
// the state of the request that lists them.
class BackupList : public kivelle::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings controller owns the backup list")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The line shown instead of rows when the list failed or is empty.
    Q_PROPERTY(QString message READ message NOTIFY statusChanged)

public:
    enum class Status { Pending, Failed, Empty, Listed };
    Q_ENUM(Status)

    explicit BackupList(QObject* parent = nullptr);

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
