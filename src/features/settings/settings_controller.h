#pragma once

#include "backup_list.h"

#include "app/settings_store.h"
#include "ui/notice_queue.h"
#include "ui/screen_model.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace kivelle {

// "kivelle-YYYY-MM-DD.json", the suggested name of an export made on `date`.
QString exportFileName(const QDate& date);

// One link of the catalog section.
struct CatalogLink {
    Q_GADGET
    QML_VALUE_TYPE(catalogLink)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString url MEMBER url)
    // A link without an address is drawn disabled.
    Q_PROPERTY(bool enabled READ enabled)
public:
    QString label;
    QString url;
    bool enabled() const { return !url.isEmpty(); }
};

// A pill of the theme choice.
struct ThemePill {
    Q_GADGET
    QML_VALUE_TYPE(themePill)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)
    // The settings store's ThemeMode.
    Q_PROPERTY(int theme MEMBER theme)
public:
    QString label;
    QString icon;
    int theme = 0;
};
// "Зарнеты в ВК", "Телеграм-канал", "Таблица трекеров", and the website's
// fallback link only when there is one.
QList<CatalogLink> catalogLinks(const CatalogSource& source);

// The settings page's fixed texts.
struct SettingsTexts {
    Q_GADGET
    QML_VALUE_TYPE(settingsTexts)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString appearance MEMBER appearance CONSTANT)
    Q_PROPERTY(QString reduceMotion MEMBER reduceMotion CONSTANT)
    Q_PROPERTY(QString reduceMotionLine MEMBER reduceMotionLine CONSTANT)
    Q_PROPERTY(QString progress MEMBER progress CONSTANT)
    Q_PROPERTY(QString exportButton MEMBER exportButton CONSTANT)
    Q_PROPERTY(QString tableButton MEMBER tableButton CONSTANT)
    Q_PROPERTY(QString tableTitle MEMBER tableTitle CONSTANT)
    Q_PROPERTY(QString csvFiles MEMBER csvFiles CONSTANT)
    Q_PROPERTY(QString importButton MEMBER importButton CONSTANT)
    Q_PROPERTY(QString backupButton MEMBER backupButton CONSTANT)
    Q_PROPERTY(QString backupsHeading MEMBER backupsHeading CONSTANT)
    Q_PROPERTY(QString backupsLine MEMBER backupsLine CONSTANT)
    Q_PROPERTY(QString restore MEMBER restore CONSTANT)
    Q_PROPERTY(QString openFolder MEMBER openFolder CONSTANT)
    Q_PROPERTY(QString catalog MEMBER catalog CONSTANT)
    Q_PROPERTY(QString about MEMBER about CONSTANT)
    Q_PROPERTY(QString importTitle MEMBER importTitle CONSTANT)
    Q_PROPERTY(QString exportTitle MEMBER exportTitle CONSTANT)
    Q_PROPERTY(QString cancel MEMBER cancel CONSTANT)
    Q_PROPERTY(QString save MEMBER save CONSTANT)
    Q_PROPERTY(QString jsonFiles MEMBER jsonFiles CONSTANT)
    Q_PROPERTY(QString anyFile MEMBER anyFile CONSTANT)
public:
    QString caption = QStringLiteral("под себя");
    QString appearance = QStringLiteral("Оформление");
    QString reduceMotion = QStringLiteral("Меньше анимации");
    QString reduceMotionLine = QStringLiteral("Без плавных переходов и вспышек");
    QString progress = QStringLiteral("Мой прогресс");
    QString exportButton = QStringLiteral("Сохранить в файл");
    QString tableButton = QStringLiteral("Выгрузить таблицу");
    QString tableTitle = QStringLiteral("Сохранить таблицу");
    QString csvFiles = QStringLiteral("Таблицы CSV (*.csv)");
    QString importButton = QStringLiteral("Загрузить из файла");
    QString backupButton = QStringLiteral("Сделать копию сейчас");
    QString backupsHeading = QStringLiteral("Резервные копии");
    QString backupsLine
        = QStringLiteral("Создаются при каждом запуске и перед заменой прогресса; хранятся последние 14.");
    QString restore = QStringLiteral("Восстановить");
    QString openFolder = QStringLiteral("Открыть папку с копиями");
    QString catalog = QStringLiteral("Каталог");
    QString about = QStringLiteral("О программе");
    QString importTitle = QStringLiteral("Загрузить прогресс");
    QString exportTitle = QStringLiteral("Сохранить прогресс");
    QString cancel = QStringLiteral("Отмена");
    QString save = QStringLiteral("Сохранить");
    QString jsonFiles = QStringLiteral("Файлы JSON (*.json)");
    QString anyFile = QStringLiteral("Все файлы (*)");
};

// The settings page's state and actions: the texts it shows, the backups, and
// export, import, backup and restore with their confirmations and notices.
// The page sets the stores and the notice queue; every action reports its
// outcome as a notice and does nothing further once the page is gone.
class SettingsController : public kivelle::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::SettingsStore* settings READ settings WRITE setSettings NOTIFY storesChanged)
    Q_PROPERTY(kivelle::NoticeQueue* notices READ notices WRITE setNotices NOTIFY storesChanged)
    Q_PROPERTY(QString dataDir READ dataDir WRITE setDataDir NOTIFY textsChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY textsChanged)

    // Appearance: the theme pills (ThemePills) and the settings.
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    Q_PROPERTY(int theme READ theme NOTIFY settingsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY settingsChanged)
    // "Хранится только на этом компьютере: " and the data directory.
    Q_PROPERTY(QString progressNote READ progressNote NOTIFY textsChanged)
    Q_PROPERTY(kivelle::BackupList* backups READ backups CONSTANT)
    // The catalog section: its note, version line and links (CatalogLinks).
    Q_PROPERTY(QString catalogNote READ catalogNote NOTIFY catalogChanged)
    Q_PROPERTY(QString catalogLine READ catalogLine NOTIFY catalogChanged)
    Q_PROPERTY(QVariantList links READ links NOTIFY catalogChanged)
    // "Kivelle " + version, and the three lines about the program.
    Q_PROPERTY(QString aboutTitle READ aboutTitle NOTIFY textsChanged)
    Q_PROPERTY(QString aboutText READ aboutText CONSTANT)
    Q_PROPERTY(kivelle::SettingsTexts labels READ labels CONSTANT)
    // Where the file dialogs open first: the user's documents.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)
    // A confirmation is waiting for its answer.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

public:
    explicit SettingsController(QObject* parent = nullptr);
    ~SettingsController() override;

    SettingsStore* settings() const { return m_settings; }
    void setSettings(SettingsStore* settings);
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
    static SettingsTexts labels() { return {}; }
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

protected:
    void recompute() override;

private:
    struct Question {
        QString title;
        QString body;
        QString action;
    };
    QCoro::Task<bool> confirm(QString title, QString body, QString action);
    // Runs a file action: asks the question first when there is one (a "no"
    // ends the action), then awaits `work`, whose answer is the notice of
    // its success; `failure` gives the notice of what it threw. Once the
    // page is gone nothing further happens; else the notice shows and
    // actionFinished is emitted. A backup the action makes is listed through
    // the store's backupsChanged.
    QCoro::Task<> runAction(std::optional<Question> question, std::function<QCoro::Task<QString>()> work,
        std::function<QString(const std::exception&)> failure);
    void toast(const QString& text);

    QPointer<SettingsStore> m_settings;
    QPointer<ProgressStore> m_listedFor;
    std::shared_ptr<const Catalog> m_shownCatalog;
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
