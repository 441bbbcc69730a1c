/*
 * Works out a story's three progress figures and handles the picture made from them: its file
 * name, saving and copying. The setters that affect the figures call refresh(), which looks the
 * story up again and signals only when the result differs. Saving runs as a coroutine that encodes
 * and writes on another thread, then reports back through a notice; copying finishes within the
 * call. While the controller exists, both end with actionFinished, after success and failure
 * alike.
 */
#include "share_controller.h"

#include "app/async.h"
#include "app/errors.h"
#include "app/files.h"
#include "progress/stats.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace kivelle {

QList<ShareFigure> storyFigures(const Story& story, const StoryProgress* progress)
{
    const StoryStats stats(story, progress);
    return {
        { QStringLiteral("Особые цели"), stats.goalsDone, int(story.goals.size()) },
        { QStringLiteral("Ачивки"), stats.achievementsDone, int(story.achievements.size()) },
        { QStringLiteral("ЛЛ на 100%"), stats.romanceDone, int(story.romances.size()) },
    };
}

QString shareFileName(std::optional<qint64> storyNumber, const QDate& date)
{
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Tests whether a number is present, not its value, so a story numbered 0 still gets the story
    // name. Number 12 on 5 March 2026 gives "kivelle-история-12-2026-03-05.png".
    if (storyNumber)
        return QStringLiteral("kivelle-история-") + QString::number(*storyNumber) + u'-' + day
            + QStringLiteral(".png");
    return QStringLiteral("kivelle-итоги-") + day + QStringLiteral(".png");
}

ShareController::ShareController(QObject* parent)
    : QObject(parent)
    , m_today([] { return QDate::currentDate(); })
{ }

void ShareController::setRepo(CatalogRepository* repo)
{
    if (m_repo == repo)
        return;
    m_repo = repo;
    Q_EMIT inputsChanged();
    refresh();
}

void ShareController::setProgress(ProgressStore* progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT inputsChanged();
    refresh();
}

void ShareController::setNotices(NoticeQueue* notices)
{
    if (m_notices == notices)
        return;
    m_notices = notices;
    // No refresh() here: the figures don't depend on where notices go.
    Q_EMIT inputsChanged();
}

void ShareController::setRevision(int revision)
{
    // The number itself never enters the figures; a change of it only makes refresh() read the
    // progress again.
    if (m_revision == revision)
        return;
    m_revision = revision;
    Q_EMIT inputsChanged();
    refresh();
}

void ShareController::setStoryId(const QString& id)
{
    if (m_storyId == id)
        return;
    m_storyId = id;
    Q_EMIT inputsChanged();
    refresh();
}

void ShareController::refresh()
{
    // Starts empty, so a missing repository, an empty id or an id the catalog doesn't know clears
    // the old figures.
    QList<ShareFigure> next;
    const auto catalog = m_repo ? m_repo->catalog() : nullptr;
    if (catalog && !m_storyId.isEmpty()) {
        if (const Story* story = catalog->storyById(m_storyId))
            next = storyFigures(*story, m_progress ? m_progress->progress().peek(m_storyId) : nullptr);
    }
    if (next == m_figures)
        return;
    m_figures = std::move(next);
    Q_EMIT figuresChanged();
}

QUrl ShareController::startFolder()
{
    // writableLocation() may name a folder that doesn't exist, so each candidate must also be a
    // real directory before it is used; home is the last resort.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QString ShareController::suggestedName() const
{
    // Stays unset when no story is found, and the name then falls back to the stats form.
    std::optional<qint64> number;
    const auto catalog = m_repo ? m_repo->catalog() : nullptr;
    if (catalog && !m_storyId.isEmpty()) {
        if (const Story* story = catalog->storyById(m_storyId))
            number = story->number;
    }
    return shareFileName(number, m_today());
}

void ShareController::toast(const QString& text)
{
    if (m_notices)
        m_notices->show(text);
}

void ShareController::saveImage(const QImage& image, const QUrl& file)
{
    // The returned task is dropped, so the outcome reaches the user only through the notice and
    // actionFinished.
    runSave(image, file.isLocalFile() ? file.toLocalFile() : file.toString());
}

// Takes the image and path by value: the coroutine goes on after its caller has returned, when
// references could dangle.
QCoro::Task<> ShareController::runSave(QImage image, QString path)
{
    // The controller may be destroyed during the wait, so no member is touched afterwards until
    // this pointer is checked.
    QPointer<ShareController> self(this);
    QString error;
    try {
        auto writing = runOffThread([image, path] {
            // Encodes into memory first, so a picture that can't be encoded throws before the
            // target file is touched.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (image.isNull() || !image.save(&buffer, "PNG"))
                throw IoError(QStringLiteral("картинка не получилась"));
            writeReplacing(path, bytes);
        });
        co_await writing;
    } catch (const Error& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (error.isEmpty())
        toast(QStringLiteral("Картинка сохранена: ") + QDir::toNativeSeparators(path));
    else
        toast(QStringLiteral("Не удалось сохранить картинку: ") + error);
    Q_EMIT actionFinished();
}

void ShareController::copyImage(const QImage& image)
{
    // A null image leaves the clipboard's present content alone.
    if (image.isNull()) {
        toast(QStringLiteral("Не удалось скопировать картинку"));
    } else {
        QGuiApplication::clipboard()->setImage(image);
        toast(QStringLiteral("Картинка скопирована: её можно вставить в чат"));
    }
    Q_EMIT actionFinished();
}

} // namespace kivelle
