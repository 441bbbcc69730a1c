#include "support/find_item.h"
#include "support/temp_stores.h"
#include "ui/nav/nav_controller.h"
#include "ui/notice_queue.h"
#include "ui/shell/kivelle_app.h"
#include "ui/ui_setup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace kivelle;
using namespace std::chrono_literals;

namespace {

using test::findItem;

// A visible button (of a dialog's button box) by one of its texts.
QQuickItem* findButton(QQuickItem* root, const QStringList& texts)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->inherits("QQuickAbstractButton") && texts.contains(root->property("text").toString()))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findButton(child, texts))
            return found;
    }
    return nullptr;
}

// A visible item showing this text.
QQuickItem* findText(QQuickItem* root, const QString& text)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->inherits("QQuickText") && root->property("text").toString() == text)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findText(child, text))
            return found;
    }
    return nullptr;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The real window over stores on a temporary data directory.
struct Run : test::TempStores {
    Run()
    {
        // Without motion the page is in place as soon as it is shown.
        settings.setReduceMotion(true);
        ok = ok && app.show(scope.get()) && QTest::qWaitForWindowActive(app.window());
    }

    QQuickWindow* window() const { return app.window(); }
    QQuickItem* root() const { return window()->contentItem(); }
    QQuickItem* shell() const { return root()->childItems().value(0); }
    NavController* nav() const
    {
        return shell() ? shell()->property("nav").value<NavController*>() : nullptr;
    }
    QQuickItem* item(const QString& name) const { return findItem(root(), name); }

    // Brings the item into the page's view and clicks its middle.
    void click(QQuickItem* item)
    {
        QVERIFY(item);
        if (auto* scroller = findItem(root(), "settingsScroller"); scroller && scroller->isAncestorOf(item)) {
            const QPointF inContent = item->mapToItem(
                scroller->property("contentItem").value<QQuickItem*>(), QPointF(0, item->height() / 2));
            const qreal top = scroller->property("contentY").toReal();
            if (inContent.y() < top + 20 || inContent.y() > top + scroller->height() - 20)
                scroller->setProperty("contentY", qMax(0.0, inContent.y() - scroller->height() / 2));
        }
        // Let pending layout and drawing finish first.
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        window()->update();
        frames.wait(500);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    KivelleApp app { nullptr };
};

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUpUi(*qGuiApp);
        // The tests work the file dialogs through their items: Qt Quick's own
        // dialogs everywhere, also where the system has native ones (Windows),
        // whose windows are out of a test's reach.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    // A script error in the page fails the test.
    void init() { QTest::failOnWarning(QRegularExpression("TypeError|ReferenceError|is not a type")); }

    // The page is worked from the keyboard: Tab reaches the switch and the
    // buttons, with the focus ring, and Space or Enter acts.
    void keyboard()
    {
        Run run;
        QVERIFY(run.ok);
        run.progress.setWriteDelay(0ms);
        run.progress.toggleGoal("s", "g");
        QVERIFY(test::finish(run.progress.flush()));
        run.nav()->go(NavController::Section::Settings);
        QTRY_VERIFY(run.item("backupsMessage"));

        auto tabTo = [&](const QString& name) {
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(run.window(), Qt::Key_Tab);
                QQuickItem* focused = run.window()->activeFocusItem();
                if (focused && focused->objectName() == name)
                    return focused;
            }
            return static_cast<QQuickItem*>(nullptr);
        };
        QQuickItem* motionSwitch = tabTo("reduceMotion");
        QVERIFY(motionSwitch);
        QVERIFY(findItem(motionSwitch, "focusRing"));
        QTest::keyClick(run.window(), Qt::Key_Space);
        QTRY_COMPARE(run.settings.reduceMotion(), false);
        QTest::keyClick(run.window(), Qt::Key_Space);
        QTRY_COMPARE(run.settings.reduceMotion(), true);

        QVERIFY(tabTo("backupButton"));
        QTest::keyClick(run.window(), Qt::Key_Return);
        QTRY_VERIFY(run.item("backupRow0"));

        // "Что нового" opens the what's-new dialog with the released entries.
        QVERIFY(tabTo("whatsNewButton"));
        QTest::keyClick(run.window(), Qt::Key_Space);
        QTRY_VERIFY(run.item("understood"));
        QVERIFY(findText(run.root(), "Что нового в Kivelle"));
        // The first released entry, with its version and its sections.
        QVERIFY(findText(run.root(), "0.1.8+1"));
        QVERIFY(findText(run.root(), "Исправлено"));
    }

    // Opened on the settings page from the start (the debug route), the page
    // is made before the shell joins the window; its file dialogs still show.
    void dialogsOfAPageMadeBeforeTheWindow()
    {
        QTemporaryDir home;
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("KIVELLE_DEBUG_ROUTE", "settings");
        Run run;
        qunsetenv("KIVELLE_DEBUG_ROUTE");
        QVERIFY(run.ok);
        QTRY_VERIFY(run.item("exportButton"));
        run.click(run.item("exportButton"));
        QTRY_VERIFY(run.item("fileNameTextField"));
    }

    // Backup, export through the save dialog, import through the open dialog
    // and restore, each confirmed in the page's own dialog, on the real window.
    void filesEndToEnd()
    {
        // The file dialogs open in the documents folder: the one of this home,
        // or on Windows the user's own, where the test leaves nothing behind
        // and touches no file of the user's.
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("Documents"));
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString suggested = "kivelle-" + QDate::currentDate().toString("yyyy-MM-dd") + ".json";
        const QStringList written { QDir(documents).filePath(suggested),
            QDir(documents).filePath("second.json") };
        for (const QString& path : written) {
            if (QFile::exists(path))
                QSKIP(qPrintable(QDir::toNativeSeparators(path) + " is there already"));
        }
        const auto removeWritten = qScopeGuard([&] {
            for (const QString& path : written)
                QFile::remove(path);
        });

        Run run;
        QVERIFY(run.ok);
        run.progress.setWriteDelay(0ms);
        run.progress.toggleGoal("s", "g");
        QVERIFY(test::finish(run.progress.flush()));
        const QByteArray marked = run.progress.progress().encode(1);

        run.nav()->go(NavController::Section::Settings);
        QTRY_VERIFY(run.item("exportButton"));
        QQuickItem* content = run.item("settingsContent");
        QVERIFY(content);
        auto* notices
            = content->property("item").value<QQuickItem*>()->property("notices").value<NoticeQueue*>();
        QVERIFY(notices);
        QStringList shown;
        connect(notices, &NoticeQueue::currentChanged, this, [&] {
            if (notices->showing())
                shown << notices->text();
        });
        QTRY_VERIFY(run.item("backupsMessage"));

        // A manual backup appears in the list.
        run.click(run.item("backupButton"));
        QTRY_COMPARE(shown, QStringList { "Резервная копия создана" });
        QTRY_VERIFY(run.item("backupRow0"));

        // Export: the save dialog opens in the documents folder with today's
        // name; saving there writes the progress.
        run.click(run.item("exportButton"));
        QQuickItem* nameField = nullptr;
        QTRY_VERIFY((nameField = run.item("fileNameTextField")));
        QCOMPARE(nameField->property("text").toString(), suggested);
        QQuickItem* saveButton = nullptr;
        QTRY_VERIFY((saveButton = findButton(run.root(), { "Сохранить" })) && saveButton->isEnabled());
        run.click(saveButton);
        const QString exported = QDir(documents).filePath(suggested);
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown.last(), "Прогресс сохранён: " + QDir::toNativeSeparators(exported));
        QCOMPARE(readFile(exported), marked);

        // Import: changed since, the exported file brings the mark back.
        run.progress.toggleGoal("s", "g");
        QVERIFY(test::finish(run.progress.flush()));
        QVERIFY(run.progress.progress().encode(1) != marked);
        QVERIFY(QFile::copy(exported, QDir(documents).filePath("second.json")));
        run.click(run.item("importButton"));
        QObject* openDialog = content->findChild<QObject*>("openDialog");
        QVERIFY(openDialog);
        QTRY_VERIFY(openDialog->property("visible").toBool());
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = findText(run.root(), suggested)));
        run.click(row);
        QQuickItem* openButton = nullptr;
        QTRY_VERIFY((openButton = findButton(run.root(), { "Открыть" })) && openButton->isEnabled());
        run.click(openButton);
        QTRY_VERIFY(run.item("confirmYes"));
        QVERIFY(findText(run.root(), "Заменить прогресс?"));
        run.click(run.item("confirmYes"));
        QTRY_COMPARE(shown.size(), 3);
        QCOMPARE(shown.last(), QStringLiteral("Прогресс загружен"));
        QCOMPARE(run.progress.progress().encode(1), marked);

        // Restore the manual copy (before the mark was taken away and
        // brought back, it held the mark too), from its row.
        run.progress.toggleGoal("s", "g");
        QTRY_VERIFY(run.item("backupRow1"));
        QQuickItem* manualRow = nullptr;
        for (int i = 0; i < 4 && !manualRow; ++i) {
            QQuickItem* candidate = run.item("backupRow" + QString::number(i));
            if (candidate && findText(candidate, "вручную"))
                manualRow = candidate;
        }
        QVERIFY(manualRow);
        run.click(findItem(manualRow, "restoreButton"));
        QTRY_VERIFY(run.item("confirmYes"));
        run.click(run.item("confirmYes"));
        QTRY_COMPARE(shown.size(), 4);
        QCOMPARE(shown.last(), QStringLiteral("Прогресс восстановлен"));
        QCOMPARE(run.progress.progress().encode(1), marked);
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
