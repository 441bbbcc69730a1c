/*
 * Checks the shell's small helpers without a window: parsing a debug route and applying it,
 * stepping the debug cycle, deciding when a save failure is announced, and composing the catalog
 * update text. The navigation tests read the result back from a NavController. The others compare
 * returned values with table rows.
 */
#include "ui/shell/shell_controller.h"

#include <QTest>

using namespace kivelle;
using Section = NavController::Section;

class TestShellController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void debug_route_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Section>("section");
        QTest::addColumn<QString>("detailKey");
        QTest::addColumn<bool>("search");

        QTest::newRow("story id with colons") << "story:a:b:c" << Section::Stories << "story/a:b:c" << false;
        QTest::newRow("deck") << "deck:d7" << Section::Decks << "deck/d7" << false;
        QTest::newRow("decks") << "decks" << Section::Decks << "none" << false;
        // Text after the colon has no effect for a plain section.
        QTest::newRow("stats with rest") << "stats:ignored" << Section::Stats << "none" << false;
        QTest::newRow("settings") << "settings" << Section::Settings << "none" << false;
        QTest::newRow("search") << "search" << Section::Stories << "none" << true;
        // An unrecognised route leaves the new controller in its starting state, Stories with
        // nothing open, and the empty value below does the same.
        QTest::newRow("unknown") << "nowhere:x" << Section::Stories << "none" << false;
        QTest::newRow("empty") << "" << Section::Stories << "none" << false;
    }

    void debug_route()
    {
        QFETCH(QString, value);
        NavController nav;
        // apply() navigates and also reports whether the route asks for the search; "search"
        // itself leaves section and detail as they were.
        const bool search = DebugRoute::parse(value).apply(nav);
        QTEST(search, "search");
        QTEST(nav.section(), "section");
        QTEST(nav.detailKey(), "detailKey");
    }

    void debug_cycle_repeats_every_six_firings()
    {
        NavController nav;
        const QList<QPair<Section, QString>> expected {
            { Section::Stories, "none" },
            { Section::Stories, "story/s027" },
            { Section::Stories, "none" },
            { Section::Decks, "none" },
            { Section::Stats, "none" },
            { Section::Settings, "none" },
        };
        // Twelve firings run the cycle twice on one controller. Each step therefore has to undo
        // the one before it: firing 2 must close the story of firing 1, and firing 6 must lead
        // from Settings back to Stories.
        for (int firing = 0; firing < 12; ++firing) {
            debugCycleStep(nav, firing);
            QCOMPARE(nav.section(), expected.at(firing % 6).first);
            QCOMPARE(nav.detailKey(), expected.at(firing % 6).second);
        }
    }

    void save_failure_notice_data()
    {
        QTest::addColumn<QList<bool>>("failing");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("two failures in a row show it once")
            << QList<bool> { true, true } << QList<bool> { true, false };
        // The success in the middle ends the run of failures, so the next failure counts as a
        // first one again.
        QTest::newRow("success then failure shows it again")
            << QList<bool> { true, false, true } << QList<bool> { true, false, true };
        QTest::newRow("successes show nothing")
            << QList<bool> { false, false } << QList<bool> { false, false };
    }

    void save_failure_notice()
    {
        QFETCH(QList<bool>, failing);
        QFETCH(QList<bool>, shown);
        // The watch remembers the previous outcome between calls, so one instance has to see the
        // whole row in order.
        SaveFailureWatch watch;
        QList<bool> got;
        for (bool f : failing)
            got << watch.update(f);
        QCOMPARE(got, shown);
    }

    void catalog_updated_text_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("text");
        // QTest decodes a plain literal as UTF-8 when it goes into a QString column, which keeps
        // the Cyrillic text intact.
        QTest::newRow("no badges reset") << QStringList {} << "Каталог обновлён: 2 новые истории";
        // A non-empty list adds a second line with the titles joined by ", " in the order given;
        // with an empty list there is no line break at all.
        QTest::newRow("badges reset") << QStringList { "Ёлка", "Секрет" }
                                      << "Каталог обновлён: 2 новые истории\nИстории завершились — бейджи "
                                         "сняты, их нужно получить заново: "
                                         "Ёлка, Секрет";
    }

    void catalog_updated_text()
    {
        QFETCH(QStringList, titles);
        QTEST(catalogUpdatedText("2 новые истории", titles), "text");
    }
};

QTEST_GUILESS_MAIN(TestShellController)
#include "tst_shell_controller.moc"
