/*
 * Runs the built program as a child process on a temporary data directory and judges it only by
 * what it leaves outside: its error output, its frame log and the settings file it stores. A Run
 * prepares the environment and directory, and a test puts its input files there before calling
 * start(). From then on the tests poll the log or the frame file until the expected state appears.
 * Where stored settings matter, the program is closed first and its file read afterwards.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Milliseconds, as an upper limit only: the waits return as soon as their condition holds, so a
// long value costs time just when a test fails.
constexpr int kWait = 30000;

// One run of the program on its own data directory.
class Run {
public:
    // Prepares the process without starting it, so that a test can still write files into the data
    // directory.
    explicit Run(const QMap<QString, QString>& env = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KIVELLE_DATA_DIR", dir.path());
        environment.insert("KIVELLE_DEBUG_FRAMES", frames());
        // A value inherited from the shell would change what the program does in tests that do not
        // ask for it.
        environment.remove("KIVELLE_DEBUG_ROUTE");
        environment.remove("KIVELLE_DEBUG_CYCLE");
#ifdef Q_OS_WIN
        // The close request is a message to the program's window, which an
        // offscreen window does not have.
        environment.remove("QT_QPA_PLATFORM");
#endif
        // Applied after the removals above, so an entry given by a test wins over them.
        for (auto it = env.begin(); it != env.end(); ++it)
            environment.insert(it.key(), it.value());
        process.setProcessEnvironment(environment);
        // The log is UTF-8; a character may arrive split across two reads.
        QObject::connect(&process, &QProcess::readyReadStandardError,
            [this] { log += utf8(process.readAllStandardError()); });
    }
    // Stops a program still running while log and utf8 exist. They are declared after process and
    // so destroyed before it, and the read handler uses both.
    ~Run()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    void start()
    {
        process.start(QStringLiteral(KIVELLE_BINARY), {});
    }
    QString path(const QString& name) const
    {
        return dir.filePath(name);
    }
    QString frames() const
    {
        return dir.filePath("frames.log");
    }
    // Gives an empty list while the file does not exist yet, so callers can poll it. The newline
    // ending the last line adds no entry.
    QStringList frameLines() const
    {
        QFile file(frames());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        // A failed check leaves only this function; the calling test is marked as failed but runs
        // on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing or unreadable file gives an empty object, whose values then fail the caller's
    // comparisons.
    QJsonObject settings() const
    {
        QFile file(path("settings.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Asks the program to close as its window's close button would.
    bool closeAndWait()
    {
        process.terminate();
        // False on a timeout and also on a crash. The exit code is not looked at.
        return process.waitForFinished(kWait) && process.exitStatus() == QProcess::NormalExit;
    }

    // Declared before process so that it is destroyed after it: the directory is removed only when
    // the program has ended.
    QTemporaryDir dir;
    QProcess process;
    QStringDecoder utf8 { QStringDecoder::Utf8 };
    QString log;
};

} // namespace

// Each test function builds its own Run, so no files or settings pass from one test or data row to
// the next.
class TestEndToEndShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void logs_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("expected");

        QTest::newRow("debug route opens the palette")
            << "search" << QByteArray() << QByteArray() << "search palette opened";
        QTest::newRow("newer progress schema is told")
            << "" << QByteArray(R"({"app":"kivelle","schema":2})") << QByteArray()
            << "notice: Прогресс сохранён более новой версией Kivelle. Обновите программу: пока изменения не "
               "записываются.";
        // The stored version is lower than the 0.1.8+1 that close_stores_the_bounds expects.
        QTest::newRow("what's new after an update")
            << "" << QByteArray() << QByteArray(R"({"theme":"dark","last_seen_version":"0.1.7"})")
            << "what's new shown: 1 entries";
    }

    void logs()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, progress);
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        // An empty route leaves the variable unset instead of setting it to an empty text.
        Run run(route.isEmpty() ? QMap<QString, QString> {}
                                : QMap<QString, QString> { { "KIVELLE_DEBUG_ROUTE", route } });
        if (!progress.isEmpty())
            run.write("progress.json", progress);
        if (!settings.isEmpty())
            run.write("settings.json", settings);
        run.start();
        // Waiting runs the event loop, which delivers the program's output to the handler that
        // fills log.
        QTRY_VERIFY_WITH_TIMEOUT(run.log.contains(expected), kWait);
    }

    void frame_log_gets_a_line_per_frame()
    {
        Run run({ { "KIVELLE_DEBUG_CYCLE", "1" } }); // keeps drawing
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.frameLines().size() >= 3, kWait);
        // Three unsigned whole numbers with single spaces between them; only the form is checked.
        static const QRegularExpression line(QStringLiteral("^\\d+ \\d+ \\d+$"));
        for (const QString& text : run.frameLines())
            QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    }

    // The saved theme is on screen from the first frame: nothing fades in at
    // start, so an idle window draws no more frames after the first ones. The
    // catalog is an empty downloaded one: pictures fade in when they arrive.
    void start_shows_the_saved_theme_at_once_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("dark") << QByteArray(R"({"theme":"dark"})");
        QTest::newRow("light") << QByteArray(R"({"theme":"light"})");
    }

    void start_shows_the_saved_theme_at_once()
    {
        QFETCH(QByteArray, settings);
        Run run;
        run.write("settings.json", settings);
        // Opening a file for writing does not create directories, so the path has to exist before
        // the catalog is written.
        QVERIFY(QDir(run.path("catalog")).mkpath("current/media"));
        run.write("catalog/current/catalog.json",
            R"({"schema_version":1,"version":"2099.01","stories":[],"decks":[]})");
        run.start();
        // The second below counts from the first frame, not from the launch of the process.
        QTRY_VERIFY_WITH_TIMEOUT(!run.frameLines().isEmpty(), kWait);
        QTest::qWait(1000); // a theme change would draw for 200 ms
        // A few frames at start are allowed. At 60 frames a second a 200 ms fade would add about
        // 12 and go over the limit.
        QVERIFY2(run.frameLines().size() <= 3, qPrintable(QString::number(run.frameLines().size())));
    }

    void close_stores_the_bounds_data()
    {
        QTest::addColumn<QJsonArray>("saved");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The empty array means that no settings file is written at all.
        QTest::newRow("first start: default size") << QJsonArray {} << 1360 << 860;
        QTest::newRow("saved bounds are kept") << QJsonArray { 40, 30, 1100, 700 } << 1100 << 700;
    }

    void close_stores_the_bounds()
    {
        QFETCH(QJsonArray, saved);
        Run run;
        if (!saved.isEmpty())
            run.write("settings.json",
                QJsonDocument(QJsonObject { { "theme", "dark" }, { "window", saved } }).toJson());
        run.start();
        // After a first frame there is a window that can take the close request.
        QTRY_VERIFY_WITH_TIMEOUT(!run.frameLines().isEmpty(), kWait);
        QVERIFY(run.closeAndWait());
        const QJsonArray window = run.settings().value("window").toArray();
        // A missing entry reads as an empty array, so the size is checked before the elements are.
        QCOMPARE(window.size(), 4);
        QTEST(window.at(2).toInt(), "width");
        QTEST(window.at(3).toInt(), "height");
        // On a first start no position was given, so only the size can be compared.
        if (!saved.isEmpty()) {
            QCOMPARE(window.at(0).toInt(), saved.at(0).toInt());
            QCOMPARE(window.at(1).toInt(), saved.at(1).toInt());
        }
        QCOMPARE(run.settings().value("last_seen_version").toString(), QStringLiteral("0.1.8+1"));
    }
};

// No GUI application is needed here, since the windows belong to the child process; the event loop
// still serves the process signals.
QTEST_GUILESS_MAIN(TestEndToEndShell)
#include "tst_e2e_shell.moc"
