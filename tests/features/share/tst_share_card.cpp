/*
 * Opens the real application window on temporary stores and checks the picture cards that the
 * share button makes. Each test builds a Run, changes some progress, navigates to a page, asks the
 * button for its card and compares the card's texts with the figures computed from the same data.
 * The card is then rendered to an image, and a few pixels are sampled to show that background,
 * accent line, ring and cover were really painted. Much of the UI appears asynchronously, so items
 * are polled for before they are used.
 */
#include "features/share/share_controller.h"
#include "features/stats/stats_model.h"
#include "support/find_item.h"
#include "support/temp_stores.h"
#include "ui/nav/nav_controller.h"
#include "ui/notice_queue.h"
#include "ui/shell/kivelle_app.h"
#include "ui/shell/shell_controller.h"
#include "ui/ui_setup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace kivelle;

namespace {

using test::findItem;

// "<missing>" keeps an absent item apart from one whose text is empty, and it shows up in the
// failed comparison.
QString text(QQuickItem* root, const QString& name)
{
    QQuickItem* item = findItem(root, name);
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Collects depth first, a parent before its children and siblings in childItems order. Callers
// compare the result with an ordered list, so the order matters. A null root gives an empty list.
QStringList texts(QQuickItem* root, const QString& name)
{
    QStringList out;
    if (!root)
        return out;
    if (root->objectName() == name)
        out << root->property("text").toString();
    const auto children = root->childItems();
    for (QQuickItem* child : children)
        out << texts(child, name);
    return out;
}

// Compares red, green and blue separately and ignores alpha. With the default tolerance, 100
// matches 108 but not 109 in a channel.
bool near(const QColor& a, const QColor& b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// One running application. The stores in the base class are constructed before app and destroyed
// after it, so the window never outlives its data. Check ok before using anything else.
struct Run : test::TempStores {
    explicit Run(SettingsStore::ThemeMode theme = SettingsStore::ThemeMode::dark)
    {
        // The theme is saved before the window is shown, so that the window starts in it.
        settings.setTheme(theme);
        // Stops at the first failure: if the stores are not usable, no window is shown, and ok
        // also stays false when the window does not become active in time.
        ok = ok && app.show(scope.get()) && QTest::qWaitForWindowActive(app.window());
    }

    QQuickWindow* window() const { return app.window(); }
    // value(0) gives null while the window has no content yet. That is why nav() and notices()
    // test the shell first and callers poll nav() with QTRY_VERIFY.
    QQuickItem* shell() const { return window()->contentItem()->childItems().value(0); }
    NavController* nav() const
    {
        return shell() ? shell()->property("nav").value<NavController*>() : nullptr;
    }
    NoticeQueue* notices() const
    {
        auto* controller = shell() ? shell()->property("controller").value<ShellController*>() : nullptr;
        return controller ? controller->notices() : nullptr;
    }
    QQuickItem* item(const QString& name) const { return findItem(window()->contentItem(), name); }
    void click(QQuickItem* item) const
    {
        // Clicks the middle of the item, converted from its own coordinates to those of the scene.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The share button's card, made off-screen, once it is ready.
    QQuickItem* card(QQuickItem* button) const
    {
        QMetaObject::invokeMethod(button, "prepare");
        QQuickItem* card = nullptr;
        // The property is read again on each poll, since the card may not exist yet on the first
        // one. A timeout gives null, which callers check.
        if (!QTest::qWaitFor([&] {
                card = button->property("cardItem").value<QQuickItem*>();
                return card && card->property("ready").toBool();
            }))
            return nullptr;
        return card;
    }

    KivelleApp app { nullptr };
};

// Grabbing is asynchronous: the result's image stays null until a frame has been rendered. A
// refused grab or a timeout gives a null image, so the size check after it fails.
QImage grab(QQuickItem* item)
{
    QSharedPointer<QQuickItemGrabResult> result = item->grabToImage(QSize(1200, 630));
    if (!result || !QTest::qWaitFor([&] { return !result->image().isNull(); }))
        return {};
    return result->image();
}

} // namespace

class TestShareCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUpUi(*qGuiApp);
        // The first window of a process registers the modules' types; only
        // from then on does a window start in its saved theme at once.
        Run first;
        QVERIFY(first.ok);
    }
    // Qt Test drops these patterns after each test function, so they are set again before each
    // one. A matching QML warning then fails the test.
    void init() { QTest::failOnWarning(QRegularExpression("Binding loop|TypeError|ReferenceError")); }

    void statsCard_data()
    {
        // The enum travels through the table as an int and is cast back in statsCard().
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("background");
        QTest::newRow("dark") << int(SettingsStore::ThemeMode::dark) << QColor(0x17, 0x0B, 0x1D);
        QTest::newRow("light") << int(SettingsStore::ThemeMode::light) << QColor(0xFB, 0xF3, 0xF7);
    }

    // The stats card shows the page model's figures, is 1200 × 630, and is
    // never seen in the window; copying it puts it on the clipboard.
    void statsCard()
    {
        QFETCH(int, theme);
        QFETCH(QColor, background);
        Run run { SettingsStore::ThemeMode(theme) };
        QVERIFY(run.ok);
        const Story& story = run.repo.catalog()->stories().first();
        // Marks every goal of the first story, so the ratio is above zero and the ring has an arc
        // to sample.
        for (const QString& id : story.allGoalIds())
            run.progress.toggleGoal(story.id, id);
        QTRY_VERIFY(run.nav());
        run.nav()->go(NavController::Section::Stats);
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = run.item("shareButton")));
        QQuickItem* card = run.card(button);
        QVERIFY(card);

        // Off-screen: inside a holder of no size that clips it.
        QQuickItem* holder = card->parentItem()->parentItem();
        QCOMPARE(holder->objectName(), QStringLiteral("cardHolder"));
        QVERIFY(holder->clip() && holder->width() == 0 && holder->height() == 0);

        // The figures are the page's.
        StatsModel* stats = run.shell()->findChild<StatsModel*>();
        QVERIFY(stats);
        QCOMPARE(text(card, "cardPercent"), stats->percent());
        QCOMPARE(text(card, "cardStories"), stats->storiesText());
        QStringList tiles;
        // Builds the expected "value / total" strings in row order, the order in which texts()
        // must find the tiles.
        for (int row = 0; row < stats->tiles()->count(); ++row) {
            const StatTile tile = stats->tiles()->record<StatTile>(row);
            tiles << QStringLiteral("%1 / %2").arg(tile.value).arg(tile.total);
        }
        QCOMPARE(texts(card, "cardTile"), tiles);
        QVERIFY(stats->ratio() > 0);

        const QImage image = grab(card);
        QCOMPARE(image.size(), QSize(1200, 630));
        // The page's background under the accent line, which runs rose to gold.
        QVERIFY(near(image.pixelColor(1150, 30), background));
        // The wide tolerance of 40 asks for a clear difference, so a slight shade of the
        // background would not pass as the accent line.
        QVERIFY(!near(image.pixelColor(20, 2), background, 40));
        QVERIFY(image.pixelColor(20, 2).red() > image.pixelColor(20, 2).blue());
        // The ring's arc starts at its top in rose; its bottom is the track.
        QQuickItem* ring = findItem(card, "cardRing");
        QVERIFY(ring);
        // Three pixels right of the centre and nine down lands on the arc just after its start.
        // Card coordinates can be used as image pixels because the grab is 1200 × 630.
        const QPointF top = ring->mapToItem(card, QPointF(ring->width() / 2 + 3, 9));
        const QColor arc = image.pixelColor(top.toPoint());
        QVERIFY2(arc.red() > 150 && !near(arc, background, 40), qPrintable(arc.name()));
        // The program's name stands at the bottom left.
        QCOMPARE(text(card, "programName"), QStringLiteral("Kivelle"));

        // "Скопировать картинку" from the menu.
        QGuiApplication::clipboard()->clear();
        run.click(button);
        QQuickItem* copy = nullptr;
        QTRY_VERIFY((copy = run.item("shareCopy")));
        run.click(copy);
        QVERIFY(run.notices());
        // Waits for the notice before the clipboard is read.
        QTRY_COMPARE(run.notices()->text(), QStringLiteral("Картинка скопирована: её можно вставить в чат"));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1200, 630));
    }

    // The story card shows the header's title, percentage and the goal counts.
    void storyCard()
    {
        // The default theme is dark; the background colour in the last check depends on that.
        Run run;
        QVERIFY(run.ok);
        const Story& story = *run.repo.catalog()->storyById("s003");
        // One marked goal keeps the percentage and the counts from all being zero.
        run.progress.toggleGoal(story.id, story.goals.first().id);
        QTRY_VERIFY(run.nav());
        run.nav()->openStory(story.id);
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = run.item("shareButton")));
        QQuickItem* card = run.card(button);
        QVERIFY(card);
        QCOMPARE(text(card, "cardTitle"), story.title);
        QCOMPARE(text(card, "cardCaption"), "История №" + QString::number(story.number));
        const StoryStats stats(story, run.progress.progress().peek(story.id));
        QCOMPARE(text(card, "cardPercent"), percentText(stats.ratio()));
        QStringList figures;
        // The expected texts come from storyFigures() on the same story and progress, so this
        // checks what the card displays and not the counting, which has its own test.
        for (const ShareFigure& figure : storyFigures(story, run.progress.progress().peek(story.id)))
            figures << figure.text();
        QCOMPARE(texts(card, "cardFigure"), figures);

        const QImage image = grab(card);
        QCOMPARE(image.size(), QSize(1200, 630));
        // The cover fills its box: not the page's background.
        QQuickItem* cover = findItem(card, "cardCover");
        const QPointF centre = cover->mapToItem(card, QPointF(cover->width() / 2, cover->height() / 2));
        // Samples the centre of the cover; anything within 12 of the dark background in all three
        // channels counts as not painted.
        QVERIFY(!near(image.pixelColor(centre.toPoint()), QColor(0x17, 0x0B, 0x1D), 12));
    }
};

QTEST_MAIN(TestShareCard)
#include "tst_share_card.moc"
