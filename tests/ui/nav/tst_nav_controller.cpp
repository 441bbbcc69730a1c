/*
 * Drives a NavController through short text steps and checks which section, detail key and focus
 * are left. Each row of the step table holds a list of steps and the state expected after the last
 * one; the test replays the list on a fresh controller, so rows do not affect each other. The
 * remaining tests call the controller directly for its starting state, its change signal and its
 * section texts.
 */
#include "ui/nav/nav_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace kivelle;
using Section = NavController::Section;

// Steps are written as "go:decks", "story:s1", "story:s1#g2", "deck:d1", "back".
class TestNavController : public QObject {
    Q_OBJECT

private:
    // Returns what back() returns for "back" and true for every other step. An unknown head
    // navigates nowhere and also gives true.
    static bool apply(NavController& nav, const QString& step)
    {
        const QString head = step.section(QLatin1Char(':'), 0, 0);
        // Takes everything after the first colon, so later colons stay in the id: "story:a:b"
        // splits into "story" and "a:b".
        const QString rest = step.section(QLatin1Char(':'), 1);
        if (head == QLatin1String("go")) {
            static const QHash<QString, Section> sections { { "stories", Section::Stories },
                { "decks", Section::Decks }, { "stats", Section::Stats }, { "settings", Section::Settings } };
            // value() gives a default-constructed Section for a name the table lacks, so a row
            // must spell the name exactly as one of the four keys.
            nav.go(sections.value(rest));
        } else if (head == QLatin1String("story")) {
            // "s1#g2" passes "s1" and "g2". Without a '#' the second part is empty, which is how a
            // step asks for a story with no focus.
            nav.openStory(rest.section(QLatin1Char('#'), 0, 0), rest.section(QLatin1Char('#'), 1));
        } else if (head == QLatin1String("deck")) {
            nav.openDeck(rest);
        } else if (head == QLatin1String("back")) {
            return nav.back();
        }
        return true;
    }

private Q_SLOTS:
    void starts_on_the_library()
    {
        NavController nav;
        QCOMPARE(nav.section(), Section::Stories);
        QCOMPARE(nav.detailKey(), QStringLiteral("none"));
        QVERIFY(!nav.detailOpen());
        // An empty and a null QString compare equal, so either one passes here.
        QCOMPARE(nav.focus(), QString());
    }

    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Section>("section");
        QTest::addColumn<QString>("detailKey");
        QTest::addColumn<QString>("focus");

        QTest::newRow("section closes story and deck")
            << QStringList { "deck:d1", "story:s1", "go:stats" } << Section::Stats << "none"
            << "";
        // Opening the story moves the section from Stats to Stories, and back() closes the story
        // without returning to Stats.
        QTest::newRow("story from stats goes back to the library")
            << QStringList { "go:stats", "story:s5", "back" } << Section::Stories << "none"
            << "";
        // The deck stays open beneath the story, so closing the story brings "deck/d3" back while
        // the section remains Stories.
        QTest::newRow("story over deck: first back shows the deck")
            << QStringList { "deck:d3", "story:s1", "back" } << Section::Stories << "deck/d3"
            << "";
        QTest::newRow("story over deck: second back shows the library")
            << QStringList { "deck:d3", "story:s1", "back", "back" } << Section::Stories << "none"
            << "";
        QTest::newRow("focus kept with the story")
            << QStringList { "story:s2#a7" } << Section::Stories << "story/s2"
            << "a7";
        QTest::newRow("story without focus clears it")
            << QStringList { "story:s2#a7", "story:s2" } << Section::Stories << "story/s2"
            << "";
        // The two getters part here: the section follows the deck, but the open story still
        // decides the detail key.
        QTest::newRow("deck under an open story stays hidden")
            << QStringList { "story:s1", "deck:d2" } << Section::Decks << "story/s1"
            << "";
        QTest::newRow("story id may hold colons")
            << QStringList { "story:a:b" } << Section::Stories << "story/a:b"
            << "";
    }

    void steps()
    {
        QFETCH(QStringList, steps);
        NavController nav;
        for (const QString& step : steps)
            apply(nav, step);
        QTEST(nav.section(), "section");
        QTEST(nav.detailKey(), "detailKey");
        QTEST(nav.focus(), "focus");
    }

    void back_with_nothing_open_tells_nobody()
    {
        NavController nav;
        nav.go(Section::Decks);
        // The spy starts after go(), so that section change is not counted.
        QSignalSpy spy(&nav, &NavController::changed);
        QVERIFY(!nav.back());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(nav.section(), Section::Decks);

        nav.openDeck("d1");
        QVERIFY(nav.back());
        // One signal for openDeck() and one for the back() that closed the deck; the refused
        // back() above added none.
        QCOMPARE(spy.count(), 2);
    }

    void section_text()
    {
        QCOMPARE(NavController::sectionText(Section::Stories), QStringLiteral("Section.stories"));
        QCOMPARE(NavController::sectionText(Section::Settings), QStringLiteral("Section.settings"));
    }
};

QTEST_GUILESS_MAIN(TestNavController)
#include "tst_nav_controller.moc"
