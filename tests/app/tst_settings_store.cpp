/*
 * Drives SettingsStore against a real settings.json in a temporary directory and checks both the
 * bytes on disk and the lines it logs. Loading tests write raw bytes and read the getters; saving
 * tests call setters, wait for save() and compare the file, in two cases through a second store as
 * well. Saves that the setters start on their own are polled for instead. The tests share the
 * directory and the captured log, and init empties both.
 */
#include "app/paths.h"
#include "app/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include "support/disk_faults.h"
#include "support/log_capture.h"

using namespace kivelle;
using kivelle::test::DiskFault;
using kivelle::test::DiskFaults;
using kivelle::test::LogCapture;

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one. Polling
// checks can therefore call it before the file exists, but a test that needs a real baseline has
// to check that the result is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The data directory sits one level below the temporary one and is not created up front, so a test
// can start with no directory, with a written file or with a plain file in its place.
class TestSettingsStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;
    // Declared before m_lines: members are initialised in this order, and m_lines binds to the
    // list inside this object.
    LogCapture m_log;
    QStringList& m_lines = m_log.lines();

    QString dataDir() const { return QDir::toNativeSeparators(m_temp.filePath(QStringLiteral("data"))); }
    QString settingsFile() const { return joinPath(dataDir(), QStringLiteral("settings.json")); }

    // The local QFile flushes and closes when it goes out of scope, so a store loaded after this
    // call sees the whole content.
    void writeSettings(const QByteArray& bytes)
    {
        QDir().mkpath(dataDir());
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        m_log.install();
    }

    // Runs before each test function and before each data row. removeRecursively also deletes the
    // top directory, so it is made again; a plain file left in place of the data directory goes
    // with it.
    void init()
    {
        m_lines.clear();
        QDir(m_temp.path()).removeRecursively();
        QDir().mkpath(m_temp.path());
    }

    void defaultsWithoutAFile()
    {
        SettingsStore store(dataDir());
        QCOMPARE(store.file(), settingsFile());
        QCoro::waitFor(store.load());
        QCOMPARE(store.theme(), ThemeMode::dark);
        QCOMPARE(store.reduceMotion(), false);
        QVERIFY(!store.lastSeenVersion());
        QVERIFY(!store.window());
        // A missing file is no error: load leaves the defaults and logs nothing.
        QVERIFY(m_lines.isEmpty());
    }

    // The rows pin the reading order theme, reduce_motion, last_seen_version, window. Values read
    // before a stop are kept and later ones stay at their defaults, while content that does not
    // parse as a JSON object changes nothing.
    void loadStopsAtTheFirstBadValue_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<ThemeMode>("theme");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<QVariant>("lastSeenVersion"); // invalid: none
        QTest::addColumn<QVariant>("window"); // invalid: none

        const QVariant none;
        const QVariant version(QStringLiteral("0.1.7"));
        const QVariant bounds(QRectF(10, 20, 1200.5, 800));
        // QByteArray(file) measures the text up to its first NUL, so content with a NUL inside
        // cannot go through this helper.
        const auto row = [](const char* name, const char* file, ThemeMode theme, bool motion, QVariant seen,
                             QVariant window) {
            QTest::newRow(name) << QByteArray(file) << theme << motion << seen << window;
        };
        row("all keys",
            R"({"theme":"light","reduce_motion":true,"last_seen_version":"0.1.7","window":[10,20,1200.5,800]})",
            ThemeMode::light, true, version, bounds);
        row("system theme", R"({"theme":"system"})", ThemeMode::system, false, none, none);
        // Theme text is matched by case: "Light" falls back to dark, and reading goes on to
        // reduce_motion.
        row("other theme text", R"({"theme":"Light","reduce_motion":true})", ThemeMode::dark, true, none,
            none);
        row("theme not text reads on", R"({"theme":5,"reduce_motion":true,"last_seen_version":"0.1.7"})",
            ThemeMode::dark, true, version, none);
        row("null motion reads on", R"({"theme":"light","reduce_motion":null,"last_seen_version":"0.1.7"})",
            ThemeMode::light, false, version, none);
        // The wrong type ends the reading here: light was already taken, but the valid version and
        // window after it are not.
        row("motion text stops",
            R"({"theme":"light","reduce_motion":"yes","last_seen_version":"0.1.7","window":[10,20,1200.5,800]})",
            ThemeMode::light, false, none, none);
        row("version number stops",
            R"({"theme":"light","reduce_motion":true,"last_seen_version":17,"window":[10,20,1200.5,800]})",
            ThemeMode::light, true, none, none);
        row("window of three", R"({"theme":"light","last_seen_version":"0.1.7","window":[1,2,3]})",
            ThemeMode::light, false, version, none);
        row("window of five", R"({"window":[1,2,3,4,5]})", ThemeMode::dark, false, none, none);
        row("window of integers", R"({"window":[10,20,1360,860]})", ThemeMode::dark, false, none,
            QVariant(QRectF(10, 20, 1360, 860)));
        row("window with a text", R"({"window":[10,"20",1360,860]})", ThemeMode::dark, false, none, none);
        row("window not an array", R"({"window":{"left":10}})", ThemeMode::dark, false, none, none);
        row("not json", R"({"theme":"light",)", ThemeMode::dark, false, none, none);
        row("not an object", R"(["light"])", ThemeMode::dark, false, none, none);
        // The bad byte comes after the theme, yet the theme is not taken either: the text is
        // judged as a whole. An ordinary literal, since \xff in a raw one would be four
        // characters.
        row("not utf-8", "{\"theme\":\"light\",\"last_seen_version\":\"\xff\"}", ThemeMode::dark, false, none,
            none);
        // A NUL would end the parser's input and the settings before it would be taken.
        QTest::newRow("NUL after the settings")
            << QByteArray(R"({"theme":"light"})") + '\0' + R"({"theme":"system"})" << ThemeMode::dark << false
            << none << none;
    }

    void loadStopsAtTheFirstBadValue()
    {
        QFETCH(QByteArray, file);
        QFETCH(ThemeMode, theme);
        QFETCH(bool, reduceMotion);
        QFETCH(QVariant, lastSeenVersion);
        QFETCH(QVariant, window);

        writeSettings(file);
        SettingsStore store(dataDir());
        QSignalSpy changed(&store, &SettingsStore::changed);
        QCoro::waitFor(store.load());
        QCOMPARE(store.theme(), theme);
        QCOMPARE(store.reduceMotion(), reduceMotion);
        QCOMPARE(store.lastSeenVersion().has_value(), lastSeenVersion.isValid());
        if (lastSeenVersion.isValid())
            QCOMPARE(*store.lastSeenVersion(), lastSeenVersion.toString());
        QCOMPARE(store.window().has_value(), window.isValid());
        if (window.isValid())
            QCOMPARE(*store.window(), window.toRectF());
        // load() does not emit changed, even when it sets a theme other than the default.
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_lines.isEmpty());
    }

    // An unset version or window leaves its key out instead of writing null. Window numbers are
    // written as reals, so 10 becomes 10.0.
    void saveWritesCompactJsonInKeyOrder_data()
    {
        QTest::addColumn<ThemeMode>("theme");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<QString>("lastSeenVersion"); // null: none
        QTest::addColumn<QVariant>("window"); // invalid: none
        QTest::addColumn<QByteArray>("file");

        QTest::newRow("defaults") << ThemeMode::dark << false << QString() << QVariant()
                                  << QByteArray(R"({"theme":"dark","reduce_motion":false})");
        QTest::newRow("everything")
            << ThemeMode::system << true << QStringLiteral("0.1.8+1") << QVariant(QRectF(10, 20, 1360, 860))
            << QByteArray(R"({"theme":"system","reduce_motion":true,)"
                          R"("last_seen_version":"0.1.8+1","window":[10.0,20.0,1360.0,860.0]})");
        // Stored as left, top, right, bottom; written as left, top, width, height.
        QTest::newRow("window from corners")
            << ThemeMode::light << false << QString()
            << QVariant(QRectF(QPointF(100.5, -8), QPointF(1100.5, 752)))
            << QByteArray(R"({"theme":"light","reduce_motion":false,"window":[100.5,-8.0,1000.0,760.0]})");
    }

    void saveWritesCompactJsonInKeyOrder()
    {
        QFETCH(ThemeMode, theme);
        QFETCH(bool, reduceMotion);
        QFETCH(QString, lastSeenVersion);
        QFETCH(QVariant, window);
        QFETCH(QByteArray, file);

        {
            // Lives in its own block, so it is destroyed before a second store reads the file
            // back.
            SettingsStore store(dataDir());
            QSignalSpy changed(&store, &SettingsStore::changed);
            store.setTheme(theme);
            store.setReduceMotion(reduceMotion);
            // Two calls give two signals even in the defaults row, where both values equal those
            // the new store already has.
            QCOMPARE(changed.count(), 2);
            if (!lastSeenVersion.isNull())
                store.setLastSeenVersion(lastSeenVersion);
            if (window.isValid())
                store.setWindow(window.toRectF());
            QCOMPARE(changed.count(), 2); // plain setters do not notify
            // The two notifying setters have already started saves of their own. Saves land in
            // order, so after this one the file holds the final values.
            QCoro::waitFor(store.save()); // also creates the missing data directory
            QCOMPARE(readAll(settingsFile()), file);
        }

        SettingsStore reread(dataDir());
        QCoro::waitFor(reread.load());
        QCOMPARE(reread.theme(), theme);
        QCOMPARE(reread.reduceMotion(), reduceMotion);
        QCOMPARE(reread.lastSeenVersion().value_or(QString()), lastSeenVersion);
        QCOMPARE(reread.window().has_value(), window.isValid());
        if (window.isValid())
            QCOMPARE(*reread.window(), window.toRectF());
        QVERIFY(m_lines.isEmpty());
    }

    void changesSaveWithoutBeingAwaited()
    {
        SettingsStore store(dataDir());
        store.setTheme(ThemeMode::light);
        // Nothing is awaited here: QTRY_COMPARE runs the event loop and rereads the file until the
        // text matches or its time runs out.
        QTRY_COMPARE(readAll(settingsFile()), QByteArray(R"({"theme":"light","reduce_motion":false})"));

        // Saves started in a row land in order: the file ends with the last state.
        store.setReduceMotion(true);
        // Each of the four calls starts a save of a different state. An earlier one landing last,
        // such as theme system, would leave other text in the file.
        store.setTheme(ThemeMode::system);
        store.setReduceMotion(false);
        store.setTheme(ThemeMode::dark);
        QCoro::waitFor(store.save());
        QCOMPARE(readAll(settingsFile()), QByteArray(R"({"theme":"dark","reduce_motion":false})"));
    }

    void propertiesForBindings()
    {
        SettingsStore store(dataDir());
        QSignalSpy changed(&store, &SettingsStore::changed);
        // setProperty returns true only for a declared property that accepts the value, so a
        // renamed property fails here.
        QVERIFY(store.setProperty("theme", QVariant::fromValue(ThemeMode::system)));
        QVERIFY(store.setProperty("reduceMotion", true));
        QCOMPARE(store.property("theme").value<ThemeMode>(), ThemeMode::system);
        QCOMPARE(store.property("reduceMotion").toBool(), true);
        QCOMPARE(changed.count(), 2);
        QCoro::waitFor(store.save());
    }

    void failedSaveOnlyLogs()
    {
        // A file where the data directory should be: nothing can be written.
        QFile blocker(dataDir());
        // Opening for writing creates the file, so neither the directory nor settings.json inside
        // it can be created.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        SettingsStore store(dataDir());
        store.setWindow(QRectF(1, 2, 3, 4));
        QCoro::waitFor(store.save());
        // One line means setWindow started no save of its own; only the explicit save() failed.
        QCOMPARE(m_lines.size(), 1);
        QVERIFY2(m_lines[0].startsWith(QStringLiteral("настройки не сохранены: ")), qPrintable(m_lines[0]));
        QVERIFY(m_lines[0].size() > QStringLiteral("настройки не сохранены: ").size());
        QCOMPARE(store.window(), QRectF(1, 2, 3, 4));

        store.setTheme(ThemeMode::light);
        // setTheme does start a save, which fails later in the event loop; the theme keeps its new
        // value all the same.
        QTRY_COMPARE(m_lines.size(), 2);
        QCOMPARE(store.theme(), ThemeMode::light);
    }

    void saveSurvivesDiskFaults_data()
    {
        QTest::addColumn<DiskFault>("fault");
        for (const auto& [name, fault] : kivelle::test::diskFaultKinds())
            QTest::newRow(name) << fault;
    }

    void saveSurvivesDiskFaults()
    {
        QFETCH(DiskFault, fault);
        SettingsStore store(dataDir());
        store.setWindow(QRectF(1, 2, 3, 4));
        QCoro::waitFor(store.save());
        const QByteArray good = readAll(settingsFile());
        QVERIFY(!good.isEmpty());
        {
            // The fault holds for this block only; its single hit proves that the save really met
            // it.
            DiskFaults faults(fault);
            store.setWindow(QRectF(5, 6, 7, 8));
            QCoro::waitFor(store.save());
            QCOMPARE(faults.hits(), 1);
        }
        // A debug line only; the last good file stays whole and alone.
        QCOMPARE(m_lines.size(), 1);
        QVERIFY2(m_lines[0].startsWith(QStringLiteral("настройки не сохранены: ")), qPrintable(m_lines[0]));
        QCOMPARE(readAll(settingsFile()), good);
        // A temporary file left behind by the failed save would show up here.
        QCOMPARE(kivelle::test::strayFiles(m_temp.path()), QStringList());
        QCOMPARE(store.window(), QRectF(5, 6, 7, 8));

        // The next save writes the current state.
        QCoro::waitFor(store.save());
        // Still the one line from before: this save succeeded, with the window kept in memory
        // since the failed one.
        QCOMPARE(m_lines.size(), 1);
        SettingsStore reread(dataDir());
        QCoro::waitFor(reread.load());
        QCOMPARE(reread.window(), QRectF(5, 6, 7, 8));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
