#pragma once

#include "backup_list.h"

#include "app/settings_store.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/notice_queue.h"

#include <QDate>
#include <QObject>
#include <QQuickItem>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace kivelle {


// "kivelle-YYYY-MM-DD.json", the suggested name of an export made on `date`.
QString exportFileName(const QDate& date);

// The game's website domain: the host of the catalog's fallback link without
// a leading "www."; empty when there is no such link.
QString websiteDomain(const QString& fallbackUrl);

// One link of the catalog section.
struct CatalogLink {
    QString label;
    QString url;
};
// "Зарнеты в ВК", "Телеграм-канал", "Таблица трекеров", and the website's
// fallback link only when there is one.
QList<CatalogLink> catalogLinks(const CatalogSource& source);

// The settings page's state and actions: the texts it shows, the backups, and
// export, import, backup and restore with their confirmations and notices.
// The page sets the stores and the notice queue; every action reports its
// outcome as a notice and does nothing further once the page is gone.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY storesChanged)
    Q_PROPERTY(kivelle::SettingsStore* settings READ settings WRITE setSettings NOTIFY storesChanged)
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY storesChanged)
    Q_PROPERTY(kivelle::NoticeQueue* notices READ notices WRITE setNotices NOTIFY storesChanged)
    Q_PROPERTY(QString dataDir READ dataDir WRITE setDataDir NOTIFY textsChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY textsChanged)

    // Appearance: the theme pills ({ label, icon, theme }) and the settings.
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    Q_PROPERTY(int theme READ theme NOTIFY settingsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY settingsChanged)
    // "Хранится только на этом компьютере: " and the data directory.
    Q_PROPERTY(QString progressNote READ progressNote NOTIFY textsChanged)
    Q_PROPERTY(kivelle::BackupList* backups READ backups CONSTANT)
    // The catalog section: its note, version line and links ({ label, url,
    // enabled }; a link without an address is disabled).
    Q_PROPERTY(QString catalogNote READ catalogNote NOTIFY catalogChanged)
    Q_PROPERTY(QString catalogLine READ catalogLine NOTIFY catalogChanged)
    Q_PROPERTY(QVariantList links READ links NOTIFY catalogChanged)
    // "Kivelle " + version, and the three lines about the program.
    Q_PROPERTY(QString aboutTitle READ aboutTitle NOTIFY textsChanged)
    Q_PROPERTY(QString aboutText READ aboutText CONSTANT)
    // The page's fixed texts by name: caption, appearance, reduceMotion,
    // reduceMotionLine, progress, exportButton, importButton, backupButton,
    // backupsHeading, backupsLine, restore, openFolder, catalog, about,
    // importTitle, exportTitle, cancel, save, jsonFiles, anyFile, tableButton,
    // tableTitle, csvFiles.
    Q_PROPERTY(QVariantMap labels READ labels CONSTANT)
    // Where the file dialogs open first: the user's documents.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)
    // A confirmation is waiting for its answer.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

public:
    explicit SettingsController(QObject* parent = nullptr);
    ~SettingsController() override;

    ProgressStore* progress() const { return m_progress; }
    void setProgress(ProgressStore* progress);
    SettingsStore* settings() const { return m_settings; }
    void setSettings(SettingsStore* settings);
    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    NoticeQueue* notices() const { return m_notices; }
    void setNotices(NoticeQueue* notices);
    QString dataDir() const { return m_dataDir; }
    void setDataDir(const QString& dir);
    QString version() const { return m_version; }
    void setVersion(const QString& version);

    // The local date of a press (tests fix it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    QVariantList themes() const;
    int theme() const;
    bool reduceMotion() const;
    QString progressNote() const;
    BackupList* backups() { return &m_backups; }
    QString catalogNote() const;
    QString catalogLine() const;
    QVariantList links() const;
    QString aboutTitle() const;
    QString aboutText() const;
    bool asking() const { return m_asking; }
    static QVariantMap labels();
    static QUrl startFolder();

    Q_INVOKABLE void setTheme(int theme);
    Q_INVOKABLE void setReduceMotion(bool value);

    // Lists the backups again (the page asks once when it has its stores).
    Q_INVOKABLE void refreshBackups();
    // "Сохранить в файл": takes the bytes, then asks for the save dialog
    // (saveRequested); the dialog answers with saveTo or cancelSave.
    Q_INVOKABLE void exportProgress();
    // "Выгрузить таблицу": makes the spreadsheet table off the UI thread,
    // then asks for its save dialog (saveTableRequested); the dialog answers
    // with saveTo or cancelSave as for the progress file.
    Q_INVOKABLE void exportTable();
    Q_INVOKABLE void saveTo(const QUrl& file);
    Q_INVOKABLE void cancelSave();
    // "Загрузить из файла", after the open dialog: the first chosen file,
    // confirmed, replaces the progress.
    Q_INVOKABLE void importFiles(const QList<QUrl>& files);
    // "Сделать копию сейчас".
    Q_INVOKABLE void makeBackup();
    // "Восстановить" on a row of the backup list, confirmed first.
    Q_INVOKABLE void restoreBackup(int row);
    // The answer of the confirmation dialog (confirmRequested).
    Q_INVOKABLE void answer(bool yes);
    // Where a scrolling view of `viewHeight` over content of `contentHeight`
    // must stand so that the span top..bottom (content coordinates) shows
    // with a margin; contentY itself when it already shows.
    Q_INVOKABLE static double contentYToShow(
        double top, double bottom, double contentY, double viewHeight, double contentHeight);
    // Whether `item` lies inside `ancestor` (keyboard focus moving in the page).
    Q_INVOKABLE static bool holds(QQuickItem* ancestor, QQuickItem* item);
    // Opens the backup folder in the system's file browser.
    Q_INVOKABLE void openBackupFolder();

    // The same actions for callers that wait for them (tests).
    QCoro::Task<> runRefreshBackups();
    QCoro::Task<> runExport();
    QCoro::Task<> runExportTable();
    // What makes the table's bytes, on a worker thread (tests watch it):
    // progressCsv with the separator of the system's locale by default.
    using TableMaker = std::function<QByteArray(const Catalog&, const Progress&)>;
    void setTableMaker(TableMaker maker) { m_tableMaker = std::move(maker); }
    QCoro::Task<> runSaveTo(QString path);
    QCoro::Task<> runImport(QString path);
    QCoro::Task<> runBackup();
    QCoro::Task<> runRestore(BackupInfo backup);

Q_SIGNALS:
    void storesChanged();
    void textsChanged();
    void settingsChanged();
    void catalogChanged();
    void askingChanged();
    // The page shows the save dialog with this suggested file name.
    void saveRequested(const QString& suggestedName);
    // The same for the spreadsheet table.
    void saveTableRequested(const QString& suggestedName);
    // The page shows the confirmation dialog and answers with answer().
    void confirmRequested(const QString& title, const QString& body, const QString& action);
    // Internal: the confirmation's answer reached the waiting action.
    void answered(bool yes);
    // An action finished (tests wait for it).
    void actionFinished();

private:
    QCoro::Task<bool> confirm(QString title, QString body, QString action);
    void toast(const QString& text);

    QPointer<ProgressStore> m_progress;
    QPointer<SettingsStore> m_settings;
    QPointer<CatalogRepository> m_repo;
    QPointer<NoticeQueue> m_notices;
    QString m_dataDir;
    QString m_version;
    BackupList m_backups;
    int m_listRequest = 0;
    bool m_asking = false;
    std::optional<bool> m_answer;
    std::optional<QByteArray> m_exportBytes;
    bool m_exportIsTable = false; // the bytes waiting for the dialog are the table
    TableMaker m_tableMaker;
    std::function<QDate()> m_today;
};

} // namespace kivelle
