/*
 * Follows a changelog from Markdown text to the entries shown to a user: parsing, comparing
 * versions, selecting a range and loading from a file or the built-in resource. One sample text
 * serves both the parser test, which addresses its entries by position, and the load test, which
 * counts them, so adding or moving a heading there changes both. Loading is a coroutine; its
 * errors are turned into text inside a wrapper before the test waits for the result.
 */
#include "app/errors.h"
#include "updates/changelog.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace kivelle;

namespace {

// The five "##" headings become entries 0 to 4. Small irregularities carry the checks: text before
// the first heading, a line between a section heading and its first item, spaces after the date,
// an item continued on the next line and a section that appears twice.
const QString kText = QStringLiteral("# История изменений\n"
                                     "Вступление без записи.\n"
                                     "## Готовится\n"
                                     "### Новое\n"
                                     "- ещё не выпущено\n"
                                     "## 0.1.9\n"
                                     "### Новое\n"
                                     "- девятая\n"
                                     "## 0.1.8+1 – 12.03.2026   \n"
                                     "### Новое\n"
                                     "строка сразу после раздела пропадает\n"
                                     "- первый пункт\n"
                                     "  продолжается здесь\n"
                                     "\n"
                                     "- второй\n"
                                     "### Исправлено\n"
                                     "- исправление\n"
                                     "### Улучшено\n"
                                     "- улучшение\n"
                                     "### Новое\n"
                                     "- третий, в тот же раздел\n"
                                     "## 0.1.8\n"
                                     "### Внутреннее\n"
                                     "- не показывается\n"
                                     "## [0.1.7]\n"
                                     "### Новое\n"
                                     "- без версии\n");

} // namespace

class TestChangelog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses()
    {
        const QList<ChangelogEntry> entries = parseChangelog(kText);
        QCOMPARE(entries.size(), 5);
        // A heading that is no version keeps its text as the title and leaves the version empty.
        QCOMPARE(entries[0].title, QStringLiteral("Готовится"));
        QVERIFY(entries[0].version.isEmpty());

        const ChangelogEntry& current = entries[2];
        QCOMPARE(current.title, QStringLiteral("0.1.8+1"));
        QCOMPARE(current.version, QStringLiteral("0.1.8+1"));
        QCOMPARE(current.subtitle, QStringLiteral("12.03.2026"));
        // Four "###" headings give three sections, because the second "Новое" adds its item to the
        // first one.
        QCOMPARE(current.sections.size(), 3);
        // The indented continuation is joined with a single space, and the blank line between two
        // items neither ends the section nor adds an item.
        QCOMPARE(current.sections[0].second,
            QStringList({ "первый пункт продолжается здесь", "второй", "третий, в тот же раздел" }));
        const QList<ChangelogEntry::Section> shown = current.items();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].first, QStringLiteral("Новое"));
        // items() has its own order: "Улучшено" comes before "Исправлено", although the text has
        // them the other way round.
        QCOMPARE(shown[1].first, QStringLiteral("Улучшено"));
        QCOMPARE(shown[2].first, QStringLiteral("Исправлено"));

        QCOMPARE(entries[1].subtitle, QString());
        QCOMPARE(entries[3].sections.size(), 1);
        // The section "Внутреннее" is parsed and stored, but it does not count as something to
        // show, so the entry is empty despite its one section.
        QVERIFY(entries[3].isEmpty());
        // The brackets are not stripped, so this heading is no version and drops out of the
        // released entries below.
        QCOMPARE(entries[4].title, QStringLiteral("[0.1.7]"));
        QVERIFY(entries[4].version.isEmpty());

        QStringList released;
        for (const ChangelogEntry& e : releasedEntries(entries))
            released << e.version;
        QCOMPARE(released, QStringList({ "0.1.9", "0.1.8+1", "0.1.8" }));
    }

    void compares_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        // The number after "+" counts: 0.1.8+1 is newer than 0.1.8.
        QTest::newRow("build number") << "0.1.8+1"
                                      << "0.1.8" << 1;
        QTest::newRow("numeric parts") << "0.1.10"
                                       << "0.1.9" << 1;
        // Four numbers take part, so 5 against 9 in fifth place still compares as equal.
        QTest::newRow("fifth part ignored") << "1.2.3.4.5"
                                            << "1.2.3.4.9" << 0;
        QTest::newRow("missing parts are 0") << "1.2"
                                             << "1.2.0.0" << 0;
        QTest::newRow("non-number is 0") << "1.x.3"
                                         << "1.0.3" << 0;
        QTest::newRow("older") << "0.1.7"
                               << "0.1.8+1" << -1;
    }

    void compares()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = compareChangelogVersions(a, b);
        // Reduces the result to -1, 0 or 1, since just its sign is checked: a result of 5 gives 1
        // - 0 = 1, one of -3 gives 0 - 1 = -1.
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void selectsSince()
    {
        const QList<ChangelogEntry> entries
            = parseChangelog("## 0.1.9\n### Новое\n- a\n## 0.1.8+1\n### Новое\n- b\n## 0.1.8\n### Новое\n- "
                             "c\n## 0.1.7\n### Новое\n- d\n");
        QStringList versions;
        // The lower bound is exclusive and the upper one inclusive: 0.1.7 is left out as already
        // known, 0.1.9 as too new. The order of the text is kept.
        for (const ChangelogEntry& e : changelogSince(entries, "0.1.7", "0.1.8+1"))
            versions << e.version;
        QCOMPARE(versions, QStringList({ "0.1.8+1", "0.1.8" }));
    }

    void loads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("CHANGELOG.md");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kText.toUtf8());
        file.close();

        // The path is taken by value, so it lives in the coroutine's frame and stays valid while
        // the load is suspended.
        const auto outcome = [](QString p) -> QCoro::Task<QString> {
            try {
                const auto entries = co_await loadChangelog(p);
                co_return QString::number(entries.size());
            } catch (const Error&) {
                co_return QStringLiteral("error");
            }
        };
        QCOMPARE(QCoro::waitFor(outcome(path)), QStringLiteral("5"));
        QCOMPARE(QCoro::waitFor(outcome(dir.filePath("missing.md"))), QStringLiteral("error"));
        // The built-in changelog is in the program's resources and has released entries.
        const auto builtIn = []() -> QCoro::Task<QString> {
            try {
                const auto entries = co_await loadChangelog();
                co_return QString::number(releasedEntries(entries).size());
            } catch (const Error&) {
                co_return QStringLiteral("error");
            }
        };
        // A failed load gives "error", whose toInt() is 0, so it fails this check just as an empty
        // list would.
        QVERIFY(QCoro::waitFor(builtIn()).toInt() > 0);
    }
};

QTEST_GUILESS_MAIN(TestChangelog)
#include "tst_changelog.moc"
