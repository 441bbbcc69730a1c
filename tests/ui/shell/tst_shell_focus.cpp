#include "support/find_item.h"
#include "support/temp_stores.h"
#include "ui/nav/nav_controller.h"
#include "ui/shell/kivelle_app.h"
#include "ui/ui_setup.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

namespace {

using test::findItem;

// The part of `item` that shows inside `view`, in the view's coordinates.
QRectF shownPart(QQuickItem* item, QQuickItem* view)
{
    const QRectF rect = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
    return rect.intersected(QRectF(0, 0, view->width(), view->height()));
}

// The real window over stores on a temporary data directory, with the
// built-in catalog.
struct Run : test::TempStores {
    explicit Run(QSize size = QSize(1000, 760))
    {
        ok = ok && app.show(scope.get()) && QTest::qWaitForWindowActive(app.window());
        if (ok)
            window()->resize(size);
    }

    QQuickWindow* window() const { return app.window(); }
    QQuickItem* shell() const { return window()->contentItem()->childItems().value(0); }
    NavController* nav() const
    {
        return shell() ? shell()->property("nav").value<NavController*>() : nullptr;
    }
    QQuickItem* item(const QString& name) const { return findItem(window()->contentItem(), name); }
    QQuickItem* focused() const { return window()->activeFocusItem(); }
    const StoryProgress* story() const { return progress.progress().peek(QStringLiteral("s027")); }
    QObject* palette() const { return window()->findChild<QObject*>(QStringLiteral("searchPalette")); }
    QObject* hits() const { return window()->findChild<QObject*>(QStringLiteral("paletteHits")); }
    int selected() const { return hits()->property("selected").toInt(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(window(), key, modifiers);
    }
    // Typed as text, as a keyboard layout gives it.
    void type(const QString& text) const
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A few frames drawn: the scene has settled, and a resting pointer has
    // been told about what moved under it.
    void frames(int count = 3) const
    {
        QSignalSpy swapped(window(), &QQuickWindow::frameSwapped);
        for (int i = 0; i < count; ++i) {
            window()->update();
            QVERIFY(swapped.wait(2000));
        }
    }
    QPoint centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The text of the tooltip showing over `item`; empty when none shows.
    QString tipOver(QQuickItem* item) const
    {
        // The shared tooltip belongs to the engine, a button's own to the button
        // (which a view's delegate need not hand on to the window).
        QList<QObject*> tips = window()->findChildren<QObject*>();
        tips += qmlEngine(shell())->findChildren<QObject*>();
        tips += item->findChildren<QObject*>();
        for (QObject* tip : std::as_const(tips)) {
            if (tip->inherits("QQuickToolTip") && tip->property("visible").toBool()
                && tip->property("parent").value<QQuickItem*>() == item)
                return tip->property("text").toString();
        }
        return {};
    }
    bool openPalette() const
    {
        key(Qt::Key_K, Qt::ControlModifier);
        return QTest::qWaitFor([this] { return palette() && palette()->property("opened").toBool(); });
    }

    // Members of the derived type go first: the window before the stores it shows.
    KivelleApp app { nullptr };
};

} // namespace

class TestShellFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpUi(*qGuiApp); }
    void init() { QTest::failOnWarning(QRegularExpression("Binding loop|TypeError|ReferenceError")); }

    void escape_leaves_a_field_data()
    {
        QTest::addColumn<QString>("story");
        QTest::addColumn<QString>("field");
        QTest::newRow("library search") << QString() << QStringLiteral("search");
        QTest::newRow("slot title") << QStringLiteral("s027") << QStringLiteral("titleField");
    }

    // Escape takes the focus out of a field and keeps its text, so keys
    // typed next no longer reach it; a second Escape goes back when a
    // detail page is open, and changes nothing on the library.
    void escape_leaves_a_field()
    {
        QFETCH(QString, story);
        QFETCH(QString, field);
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        if (!story.isEmpty()) {
            run.progress.addSlot(story);
            run.nav()->openStory(story);
        }
        QQuickItem* input = nullptr;
        QTRY_VERIFY((input = run.item(field)));
        input->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(input->hasActiveFocus());
        run.key(Qt::Key_A, Qt::ControlModifier);
        run.type(QStringLiteral("112"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("112"));

        run.key(Qt::Key_Escape);
        QVERIFY(!input->hasActiveFocus());
        QVERIFY(run.shell()->hasActiveFocus());
        QCOMPARE(run.nav()->detailOpen(), !story.isEmpty());
        run.type(QStringLiteral("9"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("112"));

        run.key(Qt::Key_Escape);
        QVERIFY(!run.nav()->detailOpen());
        QCOMPARE(run.nav()->section(), NavController::Section::Stories);
    }

    // The palette's selection: a pointer resting over the list never takes
    // it, neither when rows appear under it as the user types nor when they
    // scroll under it as the arrows move; typing brings it back to the first
    // row. A pointer that moves selects the row under it.
    void palette_selection_follows_a_moving_pointer_only()
    {
        Run run;
        QVERIFY(run.ok);
        QVERIFY(run.openPalette());
        QQuickItem* field = run.item(QStringLiteral("paletteField"));
        QVERIFY(field);
        // Where the fifth row shows once there are hits.
        const QPointF below = field->mapToScene(QPointF(field->width() / 2, field->height() + 14));
        const QPoint fifth = (below + QPointF(0, 4 * 52 + 26)).toPoint();
        QTest::mouseMove(run.window(), fifth);
        run.frames();

        run.type(QStringLiteral("1"));
        QTRY_VERIFY(run.hits()->property("count").toInt() > 5);
        run.frames();
        QCOMPARE(run.selected(), 0);

        // The panel grew and moved up with the hits: the pointer now rests
        // over another row, which it selects once it moves.
        QQuickItem* list = run.item(QStringLiteral("paletteList"));
        QVERIFY(list);
        const qreal rowY = list->mapFromScene(fifth).y() + list->property("contentY").toReal();
        QVERIFY(rowY > 52);
        QTest::mouseMove(run.window(), fifth + QPoint(6, 0));
        QTRY_COMPARE(run.selected(), int(rowY / 52));

        run.type(QStringLiteral("а"));
        run.key(Qt::Key_Backspace);
        run.key(Qt::Key_Backspace);
        run.type(QStringLiteral("а"));
        QVERIFY(run.hits()->property("count").toInt() >= 13);
        run.frames();
        QCOMPARE(run.selected(), 0);

        for (int i = 0; i < 12; ++i)
            run.key(Qt::Key_Down);
        run.frames();
        QCOMPARE(run.selected(), 12);
    }

    // Each opening starts with an empty field that has the focus from the
    // first frame: a key typed straight after Ctrl+K lands in it. The dark
    // layer fades in with the panel.
    void palette_opens_empty_and_focused()
    {
        Run run;
        QVERIFY(run.ok);
        QVERIFY(run.openPalette());
        run.type(QStringLiteral("112"));
        QQuickItem* field = run.item(QStringLiteral("paletteField"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("112"));
        run.key(Qt::Key_Escape);
        QTRY_VERIFY(!run.palette()->property("visible").toBool());

        run.key(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(run.hits()->property("count").toInt(), 0);
        QVERIFY(field->hasActiveFocus());
        QQuickItem* dim = run.item(QStringLiteral("paletteDim"));
        QVERIFY(dim);
        QVERIFY(dim->opacity() < 1);
        run.type(QStringLiteral("5"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("5"));
        QTRY_COMPARE(dim->opacity(), 1.0);
        QVERIFY(run.palette()->property("opened").toBool());
    }

    // Tab and Shift+Tab move the focus out of a slot's notes without writing
    // a tab. Tab goes through the whole story page, and each control it
    // reaches scrolls into view.
    void tab_through_the_story_page()
    {
        Run run(QSize(1000, 640));
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        run.progress.addSlot(QStringLiteral("s027"));
        run.nav()->openStory(QStringLiteral("s027"));
        QQuickItem* note = nullptr;
        QTRY_VERIFY((note = run.item(QStringLiteral("noteField"))));
        QQuickItem* scroll = run.item(QStringLiteral("storyScroll"));
        QQuickItem* fav = run.item(QStringLiteral("favButton"));
        QVERIFY(scroll && fav);
        run.frames();
        fav->forceActiveFocus(Qt::TabFocusReason);

        int steps = 0;
        while (run.focused() != note && steps++ < 300) {
            run.key(Qt::Key_Tab);
            QQuickItem* now = run.focused();
            QVERIFY(now);
            if (!scroll->isAncestorOf(now))
                continue;
            const QRectF part = shownPart(now, scroll);
            QVERIFY2(part.height() >= std::min<qreal>(now->height(), scroll->height()) - 0.5,
                qPrintable(now->objectName() + QStringLiteral(" out of view")));
        }
        QCOMPARE(run.focused(), note);
        QVERIFY(scroll->property("contentY").toReal() > 0);

        run.key(Qt::Key_Tab);
        QVERIFY(!note->hasActiveFocus());
        run.key(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(note->hasActiveFocus());
        run.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!note->hasActiveFocus());
        QCOMPARE(note->property("text").toString(), QString());
        QVERIFY(run.story()->slots.first().note.isEmpty());
    }

    // Every card of the recent strip is reached with Tab, in order, and
    // shows when it has the focus.
    void tab_reaches_every_recent_card()
    {
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        const QStringList opened { "s003", "s008", "s014", "s019", "s027", "s033", "s041" };
        QDateTime at = QDateTime::currentDateTime().addDays(-1);
        run.progress.setClock([&at] { return at; });
        for (const QString& id : opened) {
            at = at.addSecs(60);
            run.progress.touch(id);
        }
        QQuickItem* strip = nullptr;
        QTRY_VERIFY((strip = run.item(QStringLiteral("recentStrip"))));
        QTRY_COMPARE(strip->property("count").toInt(), 6);
        QQuickItem* grid = run.item(QStringLiteral("storyGrid"));
        grid->setProperty("contentY", grid->property("originY").toReal() + 600); // the strip out of view
        run.item(QStringLiteral("search"))->forceActiveFocus(Qt::TabFocusReason);

        QStringList reached;
        for (int i = 0; i < 30 && reached.size() < 6; ++i) {
            run.key(Qt::Key_Tab);
            QQuickItem* card = run.focused();
            if (!strip->isAncestorOf(card))
                continue;
            reached << card->property("storyId").toString();
            QCOMPARE(shownPart(card, strip).size(), card->size());
            QCOMPARE(shownPart(card, grid).size(), card->size());
        }
        QCOMPARE(reached, (QStringList { "s041", "s033", "s027", "s019", "s014", "s008" }));
    }

    void tooltip_on_keyboard_focus_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("tip"); // the text, or the view's property that holds it
        QTest::newRow("clear button")
            << QString() << QStringLiteral("clearSearch") << QStringLiteral("Очистить");
        QTest::newRow("sort button") << QString() << QStringLiteral("sortButton")
                                     << QStringLiteral("Сортировка");
        QTest::newRow("stats story bar")
            << QStringLiteral("stats") << QStringLiteral("bar_s003") << QStringLiteral("tooltip");
        QTest::newRow("goal tile") << QStringLiteral("story") << QStringLiteral("goal:s003:mirror")
                                   << QStringLiteral("label");
    }

    // A control reached with the keyboard shows its tooltip, as under the
    // pointer, and hides it when the focus moves on.
    void tooltip_on_keyboard_focus()
    {
        QFETCH(QString, where);
        QFETCH(QString, view);
        QFETCH(QString, tip);
        Run run;
        QVERIFY(run.ok);
        QTRY_VERIFY(run.nav());
        if (where == QStringLiteral("stats")) {
            run.progress.toggleGoal(QStringLiteral("s003"), QStringLiteral("s003:mirror"));
            run.nav()->go(NavController::Section::Stats);
        } else if (where == QStringLiteral("story")) {
            run.nav()->openStory(QStringLiteral("s003"));
        } else {
            QQuickItem* search = nullptr;
            QTRY_VERIFY((search = run.item(QStringLiteral("search"))));
            search->forceActiveFocus(Qt::TabFocusReason);
            run.type(QStringLiteral("1")); // the clear button shows
        }
        QQuickItem* item = nullptr;
        QTRY_VERIFY((item = run.item(view)));
        if (item->property(tip.toLatin1()).isValid())
            tip = item->property(tip.toLatin1()).toString();
        QVERIFY(!tip.isEmpty());
        if (view == QStringLiteral("clearSearch"))
            run.key(Qt::Key_Tab); // from the search field
        else
            item->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(run.focused(), item);
        QTRY_COMPARE(run.tipOver(item), tip);
        run.key(Qt::Key_Tab);
        QTRY_COMPARE(run.tipOver(item), QString());
    }

    // Opened from the keyboard, the sort menu shows the focus ring on the
    // current sort, the arrows move it, and closing gives the focus back to
    // the button; opened with a click, no ring.
    void sort_menu_focus_ring()
    {
        Run run;
        QVERIFY(run.ok);
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = run.item(QStringLiteral("sortButton"))));
        QObject* menu = button->findChild<QObject*>(QStringLiteral("sortMenu"));
        QVERIFY(menu);
        button->forceActiveFocus(Qt::TabFocusReason);
        run.key(Qt::Key_Space);
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem* current = run.item(QStringLiteral("sort0"));
        QVERIFY(current);
        QVERIFY(current->hasActiveFocus());
        QVERIFY(current->property("highlight").toBool());
        run.key(Qt::Key_Down);
        QVERIFY(run.item(QStringLiteral("sort1"))->property("highlight").toBool());
        run.key(Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(run.focused(), button);
        QVERIFY(button->property("highlight").toBool());
        run.key(Qt::Key_Return);
        QTRY_VERIFY(menu->property("opened").toBool());
        run.key(Qt::Key_Down);
        run.key(Qt::Key_Return); // "По прогрессу"
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(run.focused(), button);
        QCOMPARE(button->property("label").toString(), QStringLiteral("Сортировка: По прогрессу"));

        // The pointer, with the keyboard focus elsewhere.
        run.item(QStringLiteral("search"))->forceActiveFocus(Qt::MouseFocusReason);
        QTest::mouseClick(run.window(), Qt::LeftButton, Qt::NoModifier, run.centre(button));
        QTRY_VERIFY(menu->property("opened").toBool());
        current = run.item(QStringLiteral("sort1"));
        QVERIFY(current->hasActiveFocus());
        QVERIFY(!current->property("highlight").toBool());
    }
};

QTEST_MAIN(TestShellFocus)
#include "tst_shell_focus.moc"
