/*
 * Exercises the queue that shows one notice at a time and keeps the others waiting. The tests add
 * notices with and without an action, then let them time out, act on them, dismiss them or replace
 * them, and read the current text and the number still waiting. The timed tests depend on a
 * running event loop, which the QTest waiting calls provide.
 */
#include "ui/notice_queue.h"

#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

class TestNoticeQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shows_one_at_a_time_in_order()
    {
        NoticeQueue queue;
        QStringList seen;
        // The guard keeps a change to "nothing shown" from adding an entry to the list.
        connect(&queue, &NoticeQueue::currentChanged, this, [&] {
            if (queue.showing())
                seen << queue.text();
        });
        queue.show("a", 30);
        queue.show("b", 30);
        queue.show("c", 30);
        QCOMPARE(queue.text(), QStringLiteral("a"));
        // Counts only the waiting notices; "a" is on show and is not included.
        QCOMPARE(queue.pending(), 2);
        QTRY_VERIFY(!queue.showing());
        // The parentheses keep the preprocessor from splitting the braced list at its commas.
        QCOMPARE(seen, (QStringList { "a", "b", "c" }));
    }

    void an_action_notice_stays_until_acted_on()
    {
        NoticeQueue queue;
        int acted = 0;
        // The 10 ms given here would run out well within the 60 ms wait below; having an action is
        // what keeps the notice up.
        queue.show({ "с действием", 10, "Отменить", [&] { ++acted; } });
        queue.show("после", 10000);
        QTest::qWait(60); // its time would long be over
        QCOMPARE(queue.text(), QStringLiteral("с действием"));
        QCOMPARE(queue.actionText(), QStringLiteral("Отменить"));
        queue.act();
        QCOMPARE(acted, 1);
        QCOMPARE(queue.text(), QStringLiteral("после"));
        QCOMPARE(queue.actionText(), QString());
        queue.act(); // a notice without action only goes away
        QCOMPARE(acted, 1);
        QVERIFY(!queue.showing());
    }

    void dismiss_shows_the_next()
    {
        NoticeQueue queue;
        queue.show({ "первое", 0, "Отменить", [] {} });
        queue.show("второе", 10000);
        queue.dismiss();
        QCOMPARE(queue.text(), QStringLiteral("второе"));
    }

    void replace_hides_the_current_at_once()
    {
        NoticeQueue queue;
        queue.show("долгое", 15000);
        const int serial = queue.serial();
        queue.replace({ "Отменено: Отмечено", 2000, {}, {} });
        QCOMPARE(queue.text(), QStringLiteral("Отменено: Отмечено"));
        // One step of the serial means that the replacement counts as a single change of notice.
        QCOMPARE(queue.serial(), serial + 1);
        QCOMPARE(queue.pending(), 0);
    }

    // replace() drops the notice on show but does not overtake the queue: "второе" was already
    // waiting and comes next, and the replacement follows it.
    void replace_waits_behind_queued_notices()
    {
        NoticeQueue queue;
        queue.show("первое", 15000);
        queue.show("второе", 15000);
        queue.replace({ "Отменено: ", 2000, {}, {} });
        QCOMPARE(queue.text(), QStringLiteral("второе"));
        queue.dismiss();
        QCOMPARE(queue.text(), QStringLiteral("Отменено: "));
    }
};

QTEST_GUILESS_MAIN(TestNoticeQueue)
#include "tst_notice_queue.moc"
