#include "support/temp_stores.h"
#include "ui/nav/nav_controller.h"
#include "ui/shell/kivelle_app.h"
#include "ui/ui_setup.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

namespace {

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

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
    NavController* nav() const { return shell() ? shell()->property("nav").value<NavController*>() : nullptr; }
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

};

QTEST_MAIN(TestShellFocus)
#include "tst_shell_focus.moc"
