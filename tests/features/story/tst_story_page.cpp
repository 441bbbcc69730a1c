#include "support/find_item.h"
#include "support/temp_stores.h"
#include "ui/nav/nav_controller.h"
#include "ui/shell/kivelle_app.h"
#include "ui/shell/shell_controller.h"
#include "ui/ui_setup.h"
#include "updates/build_settings.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace kivelle;

namespace {

using test::findItem;

// The real window over stores on a temporary data directory, with the
// built-in catalog.
struct Run : test::TempStores {
    Run() { ok = ok && app.show(scope.get()) && QTest::qWaitForWindowActive(app.window()); }

    QQuickWindow* window() const { return app.window(); }
    QQuickItem* shell() const { return window()->contentItem()->childItems().value(0); }
    NavController* nav() const
    {
        return shell() ? shell()->property("nav").value<NavController*>() : nullptr;
    }
    NoticeQueue* notices() const
    {
        return shell()->property("controller").value<ShellController*>()->notices();
    }
    QQuickItem* item(const QString& name) const { return findItem(window()->contentItem(), name); }
    QPoint centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(window(), button, Qt::NoModifier, centre(item));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(window(), key, modifiers);
    }
    const StoryProgress* story() const { return progress.progress().peek(QStringLiteral("s027")); }

    KivelleApp app { nullptr };
};

} // namespace

class TestStoryPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpUi(*qGuiApp); }
    void init() { QTest::failOnWarning(QRegularExpression("Binding loop|TypeError|ReferenceError")); }

    // Without a guides link, neither the catalog's nor the community's, the
    // guides button is off.
    void guidesWithoutLink()
    {
        if (!QString::fromUtf8(buildsettings::kCommunityUrl).isEmpty())
            QSKIP("built with a community link");
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        run.nav()->openStory(QStringLiteral("s003"));
        QQuickItem* guides = nullptr;
        QTRY_VERIFY((guides = run.item(QStringLiteral("guidesButton"))));
        QVERIFY(!guides->isEnabled());
    }

    // Clicks a goal and undoes it, makes a slot from a goal's menu (two undo
    // steps), then adds a slot and types its title, which no undo takes back
    // while the user is typing.
    void mainPath()
    {
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        run.nav()->openStory(QStringLiteral("s027"));
        QQuickItem* mirror = nullptr;
        QTRY_VERIFY((mirror = run.item(QStringLiteral("goal:s027:mirror"))));
        QTRY_VERIFY(run.story() && run.story()->lastOpened); // touched after the first frame
        QVERIFY(!run.progress.canUndo()); // without an undo entry
        QTRY_COMPARE(run.shell()->hasActiveFocus(), true);

        // A goal: marked by a click, unmarked by Ctrl+Z.
        QTRY_VERIFY(run.centre(mirror).x() > 0 && mirror->window());
        QTest::qWait(300); // the page slides in
        run.click(mirror);
        QVERIFY(run.story()->goals.contains(QStringLiteral("s027:mirror")));
        run.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!run.story()->goals.contains(QStringLiteral("s027:mirror")));

        // The slot menu of an achievement: a new slot and the mark in it.
        QQuickItem* achievement = run.item(QStringLiteral("goal:s027:a1"));
        QVERIFY(achievement);
        run.click(achievement, Qt::RightButton);
        QQuickItem* create = nullptr;
        QTRY_VERIFY((create = run.item(QStringLiteral("menuRow:new"))));
        // The row is made before the menu lays it out in its list.
        QTRY_VERIFY(create->height() > 0 && create->isEnabled() && create->parentItem()->height() > 0);
        run.click(create);
        QTRY_COMPARE(run.story()->slots.size(), 1);
        QCOMPARE(run.story()->slots.first().title, QStringLiteral("Слот 1"));
        QCOMPARE(run.story()->goals.find(QStringLiteral("s027:a1"))->slot, run.story()->slots.first().id);
        QTRY_VERIFY(run.shell()->hasActiveFocus());
        run.key(Qt::Key_Z, Qt::ControlModifier);
        run.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(run.story()->slots.size(), 0);
        QVERIFY(!run.story()->goals.contains(QStringLiteral("s027:a1")));

        // A new slot, a step of its episode, then its title typed.
        QQuickItem* scroll = run.item(QStringLiteral("storyScroll"));
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        run.click(run.item(QStringLiteral("newSlotButton")));
        QTRY_COMPARE(run.story()->slots.size(), 1);
        const QString id = run.story()->slots.first().id;
        QQuickItem* card = nullptr;
        QTRY_VERIFY((card = run.item(QStringLiteral("slot:") + id)));
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        QQuickItem* plus = findItem(card, QStringLiteral("episodePlus"));
        QVERIFY(plus);
        run.click(plus);
        QCOMPARE(run.story()->slots.first().episode, 1);
        QQuickItem* title = findItem(card, QStringLiteral("titleField"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Слот 1"));
        run.click(title);
        QTRY_VERIFY(title->hasActiveFocus());
        run.key(Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : QStringLiteral("Мой"))
            QTest::sendKeyEvent(QTest::Click, run.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(run.story()->slots.first().title, QStringLiteral("Мой")); // at once, silently
        QObject* typing = card->findChild<QObject*>(QStringLiteral("typingTimer"));
        QVERIFY(typing);

        // Ctrl+Z in the field undoes the typing there, not the episode step:
        // the field and the slot hold the same title again.
        const int mark = run.progress.undoMark();
        run.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Слот 1"));
        QCOMPARE(run.story()->slots.first().title, QStringLiteral("Слот 1"));
        QCOMPARE(run.story()->slots.first().episode, 1);
        QCOMPARE(run.progress.undoMark(), mark);

        // Typed again, then the episode step undone elsewhere once the user
        // no longer counts as typing: the title the progress held then shows.
        run.key(Qt::Key_End);
        for (const QChar c : QStringLiteral("Мой"))
            QTest::sendKeyEvent(QTest::Click, run.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(run.story()->slots.first().title, QStringLiteral("Слот 1Мой"));
        QTRY_VERIFY(!typing->property("running").toBool());
        QCOMPARE(run.progress.undo(), std::optional<QString>(QStringLiteral("Серия")));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Слот 1"));
        QCOMPARE(
            findItem(card, QStringLiteral("episodeText"))->property("text").toString(), QStringLiteral("—"));
    }

    void ctrlZStaysInTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before"); // the field's text before typing
        QTest::newRow("slot title") << "titleField"
                                    << "Слот 1";
        QTest::newRow("slot notes") << "noteField"
                                    << "";
        QTest::newRow("library search") << "search"
                                        << "";
    }

    // In every text field Ctrl+Z undoes the typing there and never an edit
    // of the store (here one in another story); what the field shows is
    // what is stored.
    void ctrlZStaysInTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        const bool onSlot = field != QLatin1String("search");
        QQuickItem* card = nullptr;
        if (onSlot) {
            run.progress.addSlot(QStringLiteral("s027"));
            run.nav()->openStory(QStringLiteral("s027"));
            QTRY_VERIFY((card = run.item(QStringLiteral("slot:") + run.story()->slots.first().id)));
            QQuickItem* scroll = run.item(QStringLiteral("storyScroll"));
            QTest::qWait(300); // the page slides in
            scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        }
        QQuickItem* input = onSlot ? findItem(card, field) : run.item(field);
        QVERIFY(input);
        const auto stored = [&] {
            const Slot& slot = run.story()->slots.first();
            return field == QLatin1String("titleField") ? slot.title : slot.note;
        };
        run.progress.toggleGoal(QStringLiteral("s003"), QStringLiteral("s003:mirror"));
        const int mark = run.progress.undoMark();
        QTRY_VERIFY(input->window() && run.centre(input).y() < run.window()->height());
        run.click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        run.key(Qt::Key_End);
        for (const QChar c : QStringLiteral("абв"))
            QTest::sendKeyEvent(QTest::Click, run.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(input->property("text").toString(), before + QStringLiteral("абв"));
        if (onSlot)
            QCOMPARE(stored(), before + QStringLiteral("абв"));

        run.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(input->property("text").toString(), before);
        if (onSlot)
            QCOMPARE(stored(), before);
        QCOMPARE(run.progress.undoMark(), mark);
        const StoryProgress* other = run.progress.progress().peek(QStringLiteral("s003"));
        QVERIFY(other && other->goals.contains(QStringLiteral("s003:mirror")));
        QVERIFY(!run.notices()->showing());
    }

    // A romance focus scrolls its panel into view and frames the tile for a
    // moment; opening the same story again with another focus does neither.
    void focus()
    {
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        run.nav()->openStory(QStringLiteral("s027"), QStringLiteral("s027:ll:severin"));
        QQuickItem* tile = nullptr;
        QTRY_VERIFY((tile = run.item(QStringLiteral("romance:s027:ll:severin"))));
        QQuickItem* flash = tile;
        while (flash && !flash->property("on").isValid())
            flash = flash->parentItem();
        QVERIFY(flash);
        QTRY_VERIFY(flash->property("on").toBool());
        QQuickItem* scroll = run.item(QStringLiteral("storyScroll"));
        QTRY_VERIFY(scroll->property("contentY").toReal() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!flash->property("on").toBool(), 10000);

        run.nav()->openStory(QStringLiteral("s027"), QStringLiteral("s027:a1"));
        QCOMPARE(run.item(QStringLiteral("storyScroll")), scroll);
        QQuickItem* page = scroll->parentItem();
        QCOMPARE(page->property("highlightedId").toString(), QString());
    }

    void keyboard_data()
    {
        QTest::addColumn<QString>("goalId");
        QTest::newRow("goal") << QStringLiteral("s027:wardrobe");
        QTest::newRow("achievement") << QStringLiteral("s027:a1");
    }

    // From the keyboard: Space toggles a focused goal or achievement, the
    // menu key and Shift+F10 open its slot menu.
    void keyboard()
    {
        QFETCH(QString, goalId);
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        run.nav()->openStory(QStringLiteral("s027"));
        QQuickItem* tile = nullptr;
        QTRY_VERIFY((tile = run.item(QStringLiteral("goal:") + goalId)));
        tile->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tile->hasActiveFocus());
        run.key(Qt::Key_Space);
        QVERIFY(run.story()->goals.contains(goalId));
        run.key(Qt::Key_Return);
        QVERIFY(!run.story()->goals.contains(goalId));

        run.key(Qt::Key_Menu);
        QTRY_VERIFY(run.item(QStringLiteral("menuRow:on")));
        run.key(Qt::Key_Escape);
        QTRY_VERIFY(!run.item(QStringLiteral("menuRow:on")));
        QTRY_VERIFY(tile->hasActiveFocus()); // back on the tile
        run.key(Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(run.item(QStringLiteral("menuRow:on")));
    }

    void missingStory()
    {
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        run.nav()->openStory(QStringLiteral("no-such-story"));
        QTRY_VERIFY(run.item(QStringLiteral("missingStory")));
        QTest::qWait(100);
        QVERIFY(run.progress.progress().stories.isEmpty());
        run.click(run.item(QStringLiteral("toStories")));
        QTRY_VERIFY(!run.nav()->detailOpen());
    }
};

QTEST_MAIN(TestStoryPage)
#include "tst_story_page.moc"
