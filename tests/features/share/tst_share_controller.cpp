/*
 * Tests the share logic without a window: file names, story figures, and saving or copying a card.
 * The first two are checked as plain functions and again through ShareController, which must give
 * the same answers for the story it is set to. Saving and copying report their outcome only
 * through a NoticeQueue, so watch() collects the notices into a list that the test reads after
 * each action.
 */
#include "features/share/share_controller.h"
#include "support/temp_stores.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

class TestShareController : public QObject {
    Q_OBJECT

    QStringList shown; // every notice put on screen, in order

    // Records each notice and dismisses it at once, so that the next one can take its place. The
    // text is read before dismiss(), while the notice is still current, and showing() skips the
    // change that leaves the queue empty.
    void watch(NoticeQueue& notices)
    {
        connect(&notices, &NoticeQueue::currentChanged, this, [this, &notices] {
            if (notices.showing()) {
                shown << notices.text();
                notices.dismiss();
            }
        });
    }

    // A card of the real size in one flat colour, which saveAndCopy() looks for again in the saved
    // file.
    static QImage card()
    {
        QImage image(ShareController::kCardWidth, ShareController::kCardHeight, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30));
        return image;
    }

private Q_SLOTS:
    void init() { shown.clear(); }

    void fileName_data()
    {
        // An empty number selects the name for the overall figures, a number the one for that
        // story.
        QTest::addColumn<std::optional<qint64>>("number");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("story") << std::optional<qint64>(12) << QDate(2027, 1, 2)
                               << "kivelle-история-12-2027-01-02.png";
        QTest::newRow("stats") << std::optional<qint64>() << QDate(2026, 11, 30)
                               << "kivelle-итоги-2026-11-30.png";
    }

    void fileName()
    {
        QFETCH(std::optional<qint64>, number);
        QFETCH(QDate, date);
        QTEST(shareFileName(number, date), "name");
    }

    // The figures of a story: marks of other ids are not counted; romance
    // lines are not capped at three.
    void figures()
    {
        // Eight ids are marked and seven count: g2 gives 1 of 2 goals, a1 and a3 give 2 of 3
        // achievements, and ll:0 to ll:3 give 4 of 5 romance lines. "other" belongs to none of
        // them.
        Story story;
        story.id = "s";
        story.goals = { { "s:g1", "mirror", {} }, { "s:g2", "wardrobe", {} } };
        story.achievements = { { "s:a1", 1, {}, {} }, { "s:a2", 2, {}, {} }, { "s:a3", 3, {}, {} } };
        for (int i = 0; i < 5; ++i) {
            Romance line;
            line.id = QStringLiteral("s:ll:%1").arg(i);
            story.romances.append(line);
        }
        StoryProgress progress;
        for (const char* id : { "s:g2", "s:a1", "s:a3", "s:ll:0", "s:ll:1", "s:ll:2", "s:ll:3", "other" })
            progress.goals.insert(QString::fromLatin1(id), { Timestamp::now(), {} });
        const QList<ShareFigure> expected { { "Особые цели", 1, 2 }, { "Ачивки", 2, 3 },
            { "ЛЛ на 100%", 4, 5 } };
        QCOMPARE(storyFigures(story, &progress), expected);
        // Null progress means nothing is marked; the totals still come from the story.
        QCOMPARE(storyFigures(story, nullptr).at(2).text(), QStringLiteral("0 / 5"));
    }

    // The controller speaks for the story it is given, named by its number.
    void controllerFollowsTheStory()
    {
        test::TempStores stores;
        QVERIFY(stores.ok);
        ShareController controller;
        // A fixed date keeps the expected file names independent of the day the test runs.
        controller.setToday([] { return QDate(2027, 1, 2); });
        controller.setRepo(&stores.repo);
        controller.setProgress(&stores.progress);
        // Until a story is set, the controller uses the name for the overall figures and has no
        // story figures.
        QCOMPARE(controller.suggestedName(), QStringLiteral("kivelle-итоги-2027-01-02.png"));
        QVERIFY(controller.figures().isEmpty());
        const Story& story = stores.repo.catalog()->stories().first();
        controller.setStoryId(story.id);
        QCOMPARE(controller.suggestedName(), shareFileName(story.number, QDate(2027, 1, 2)));
        QCOMPARE(controller.figures(), storyFigures(story, nullptr));
        // Created after setStoryId(), so only what follows is counted: marking a goal and raising
        // the revision must together give exactly one signal.
        QSignalSpy changed(&controller, &ShareController::figuresChanged);
        stores.progress.toggleGoal(story.id, story.goals.first().id);
        controller.setRevision(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.figures().first().value, 1);
    }

    void saveAndCopy()
    {
        QTemporaryDir dir;
        NoticeQueue notices;
        watch(notices);
        ShareController controller;
        controller.setNotices(&notices);

        const QString path = dir.filePath("kivelle-итоги-2027-01-02.png");
        QCoro::waitFor(controller.runSave(card(), path));
        QCOMPARE(shown, QStringList { "Картинка сохранена: " + QDir::toNativeSeparators(path) });
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage read = reader.read();
        QCOMPARE(read.size(), QSize(1200, 630));
        // PNG is lossless, so the colour must come back exactly.
        QCOMPARE(read.pixelColor(600, 300), QColor(10, 20, 30));

        // A folder that cannot take the file: the notice says so, nothing is written.
        QCoro::waitFor(controller.runSave(card(), path + "/inside.png"));
        // The path lies below the PNG saved above, which is a file and not a folder, so nothing
        // can be created there.
        QVERIFY2(shown.last().startsWith("Не удалось сохранить картинку: "), qPrintable(shown.last()));
        // A null image must give the same kind of notice and leave no empty file behind.
        QCoro::waitFor(controller.runSave(QImage(), dir.filePath("empty.png")));
        QVERIFY2(shown.last().startsWith("Не удалось сохранить картинку: "), qPrintable(shown.last()));
        QVERIFY(!QFileInfo::exists(dir.filePath("empty.png")));

        controller.copyImage(card());
        QCOMPARE(shown.last(), QStringLiteral("Картинка скопирована: её можно вставить в чат"));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1200, 630));
    }
};

// The clipboard belongs to the GUI application, so this test needs more than a core application.
QTEST_MAIN(TestShareController)
#include "tst_share_controller.moc"
