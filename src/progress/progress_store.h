#pragma once

#include "progress/progress.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace kivelle {

// One listed backup file and its time (from its name, else its modification time).
struct BackupInfo {
    Q_GADGET
    Q_PROPERTY(QString file MEMBER file CONSTANT)
    Q_PROPERTY(QDateTime time MEMBER time CONSTANT)
public:
    QString file;
    QDateTime time;
};

// Owns the progress document for the whole run: loading with recovery,
// delayed serial writes through a temporary file, backups, restore, import,
// export, and every edit with its undo entry.
class ProgressStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(int undoMark READ undoMark NOTIFY changed)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    static constexpr std::chrono::milliseconds kWriteDelay { 400 };
    static constexpr int kBackupsPerGroup = 14;
    static constexpr int kUndoLimit = 50;

    explicit ProgressStore(QString dataDirectory, QObject* parent = nullptr);
    ~ProgressStore() override;

    const Progress& progress() const { return m_progress; }
    QString file() const;
    QString backupDir() const;

    bool readOnly() const { return m_readOnly; }
    // What the user should be told about the load; empty when nothing.
    QString notice() const { return m_notice.value_or(QString()); }
    bool hasNotice() const { return m_notice.has_value(); }
    // The error of the last finished write; empty after a good one.
    QString saveError() const { return m_saveError.value_or(QString()); }
    bool hasSaveError() const { return m_saveError.has_value(); }

    // For tests: the delay between the last change and its write, and the clock.
    void setWriteDelay(std::chrono::milliseconds delay);
    void setClock(std::function<QDateTime()> clock);

    // Persistence.
    QCoro::Task<> load();
    QCoro::Task<> flush();
    QCoro::Task<std::optional<QString>> backup(QString reason);
    QCoro::Task<QList<BackupInfo>> listBackups() const;
    QCoro::Task<> restore(QString file);
    QCoro::Task<> importFrom(QString file);
    QCoro::Task<QByteArray> exportBytes();

    // "dd.MM.yyyy HH:mm", the display form of a backup time.
    static QString fmt(const QDateTime& time);
    // "yyyyMMdd-HHmmsszzz" with an unpadded year, the stamp of backup and broken-file names.
    static QString stamp(const QDateTime& time);
    // Eight characters of 0-9 and a-z.
    static QString newId();

    // Edits. Each runs at once: document changed, listeners told, write
    // scheduled. An undoable edit that leaves the document's records as they
    // were records no entry and tells no one; mutate answers whether it
    // recorded one.
    bool mutate(const QString& label, const std::function<void(Progress&)>& change);
    void silent(const std::function<void(Progress&)>& change);
    bool canUndo() const { return !m_undo.isEmpty(); }
    int undoMark() const { return m_undo.isEmpty() ? 0 : m_undo.last().mark; }
    // Undoes the newest edit and returns its label; nothing when the stack is
    // empty or `mark` is given and is not the newest edit's.
    std::optional<QString> undo(std::optional<int> mark = std::nullopt);

    void toggleGoal(const QString& storyId, const QString& goalId);
    void setGoalSlot(const QString& storyId, const QString& goalId, const std::optional<QString>& slotId);
    Slot addSlot(const QString& storyId);
    void updateSlot(const QString& storyId, const QString& slotId, const QString& label,
        const std::function<void(Slot&)>& change, bool undoable = true);
    void removeSlot(const QString& storyId, const QString& slotId);
    void toggleCard(const QString& cardId);
    bool setCards(const QStringList& cardIds, bool owned);
    void toggleFavorite(const QString& storyId);
    void touch(const QString& storyId);

Q_SIGNALS:
    // Every change of the document, and of undo state, notice and readOnly.
    void changed();
    // saveError went from none to set or back.
    void saveErrorChanged();
    // A backup was made (whoever asked for it), so the list of backups may
    // have changed.
    void backupsChanged();
    // A queued write step finished (used by flush; of no interest elsewhere).
    void writeFinished();

private:
    struct UndoEntry {
        QString label;
        Progress snapshot; // the whole document before the edit
        int mark = 0;
    };

    Timestamp now() const;
    void pushUndo(const QString& label, Progress snapshot);
    void changedDocument();
    void enqueueWrite();
    QCoro::Task<> drainWrites();
    QCoro::Task<> waitForWrites();
    QCoro::Task<Progress> read(QString path) const;
    QCoro::Task<> replaceFrom(QString path, QString reason, QString label);

    QString m_dir;
    Progress m_progress;
    bool m_readOnly = false;
    std::optional<QString> m_notice;
    std::optional<QString> m_saveError;
    QList<UndoEntry> m_undo;
    int m_sequence = 0;
    QTimer m_writeTimer;
    quint64 m_writesQueued = 0;
    quint64 m_writesDone = 0;
    bool m_draining = false;
    std::function<QDateTime()> m_clock;
};

} // namespace kivelle
