#pragma once

#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/notice_queue.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace kivelle {

// One figure of a story's card: its label, reached and total ("3 / 5").
struct ShareFigure {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(int value MEMBER value CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    QString label;
    int value = 0;
    int total = 0;

    QString text() const { return QString::number(value) + QStringLiteral(" / ") + QString::number(total); }
    friend bool operator==(const ShareFigure&, const ShareFigure&) = default;
};

// A story's card figures: "Особые цели", "Ачивки", "ЛЛ на 100%" (romance
// lines not capped at three), each reached of the story's total.
QList<ShareFigure> storyFigures(const Story& story, const StoryProgress* progress);

// The share button's and the cards' fixed texts.
struct ShareTexts {
    Q_GADGET
    QML_VALUE_TYPE(shareTexts)
    Q_PROPERTY(QString button MEMBER button CONSTANT)
    Q_PROPERTY(QString save MEMBER save CONSTANT)
    Q_PROPERTY(QString copy MEMBER copy CONSTANT)
    Q_PROPERTY(QString dialogTitle MEMBER dialogTitle CONSTANT)
    Q_PROPERTY(QString saveLabel MEMBER saveLabel CONSTANT)
    Q_PROPERTY(QString pngFiles MEMBER pngFiles CONSTANT)
    Q_PROPERTY(QString programName MEMBER programName CONSTANT)
    Q_PROPERTY(QString programLine MEMBER programLine CONSTANT)
    Q_PROPERTY(QString statsTitle MEMBER statsTitle CONSTANT)
public:
    QString button = QStringLiteral("Поделиться");
    QString save = QStringLiteral("Сохранить картинку");
    QString copy = QStringLiteral("Скопировать картинку");
    QString dialogTitle = QStringLiteral("Сохранить картинку");
    QString saveLabel = QStringLiteral("Сохранить");
    QString pngFiles = QStringLiteral("Картинки PNG (*.png)");
    QString programName = QStringLiteral("Kivelle");
    QString programLine = QStringLiteral("дневник Клуба Романтики");
    QString statsTitle = QStringLiteral("Мои итоги");
};

// The suggested name of a card made on `date`: "kivelle-история-<number>-
// YYYY-MM-DD.png" for a story, "kivelle-итоги-YYYY-MM-DD.png" for the stats.
QString shareFileName(std::optional<qint64> storyNumber, const QDate& date);

// "Поделиться": a picture of a story's progress or of the stats, saved as a
// PNG where the user says or copied to the clipboard, with a notice either
// way. The card itself is a QML view drawn off-screen; this keeps the rules,
// the texts and the file work. With a story id it speaks for that story,
// without one for the stats page.
class ShareController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::NoticeQueue* notices READ notices WRITE setNotices NOTIFY inputsChanged)
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY inputsChanged)
    Q_PROPERTY(QString storyId READ storyId WRITE setStoryId NOTIFY inputsChanged)
    // The story's figures (empty without a story of the catalog).
    Q_PROPERTY(QList<kivelle::ShareFigure> figures READ figures NOTIFY figuresChanged)
    // The card's size in pixels: 1200 × 630.
    Q_PROPERTY(QSize cardSize READ cardSize CONSTANT)
    Q_PROPERTY(kivelle::ShareTexts texts READ texts CONSTANT)
    // Where the save dialog opens first: the user's pictures.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    static constexpr int kCardWidth = 1200;
    static constexpr int kCardHeight = 630;

    explicit ShareController(QObject* parent = nullptr);

    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    ProgressStore* progress() const { return m_progress; }
    void setProgress(ProgressStore* progress);
    NoticeQueue* notices() const { return m_notices; }
    void setNotices(NoticeQueue* notices);
    int revision() const { return m_revision; }
    void setRevision(int revision);
    QString storyId() const { return m_storyId; }
    void setStoryId(const QString& id);
    // The local date of a press (tests fix it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    QList<ShareFigure> figures() const { return m_figures; }
    QSize cardSize() const { return { kCardWidth, kCardHeight }; }
    static ShareTexts texts() { return {}; }
    static QUrl startFolder();

    // The name the save dialog suggests, from today's date.
    Q_INVOKABLE QString suggestedName() const;
    // Saves the drawn card as a PNG (encoded and written off the UI thread).
    Q_INVOKABLE void saveImage(const QImage& image, const QUrl& file);
    // Puts the drawn card on the clipboard.
    Q_INVOKABLE void copyImage(const QImage& image);

    QCoro::Task<> runSave(QImage image, QString path);

Q_SIGNALS:
    void inputsChanged();
    void figuresChanged();
    // A save or copy finished (tests wait for it).
    void actionFinished();

private:
    void refresh();
    void toast(const QString& text);

    QPointer<CatalogRepository> m_repo;
    QPointer<ProgressStore> m_progress;
    QPointer<NoticeQueue> m_notices;
    int m_revision = 0;
    QString m_storyId;
    QList<ShareFigure> m_figures;
    std::function<QDate()> m_today;
};

} // namespace kivelle
