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
        queue.show({ "с действием", 10, "Отменить", [&] { ++acted; } });
        QTest::qWait(60); // its time would long be over
        QCOMPARE(queue.text(), QStringLiteral("с действием"));
        QCOMPARE(queue.actionText(), QStringLiteral("Отменить"));
        queue.act();
        QCOMPARE(acted, 1);
        QVERIFY(!queue.showing());
        queue.show("без действия", 10000);
        queue.act(); // a notice without action only goes away
        QCOMPARE(acted, 1);
        QVERIFY(!queue.showing());
    }

    // A notice with an action never holds a later one back: one requested
    // while it shows takes its place at once; one already waiting when it
    // came on screen follows after the action notice's time.
    void an_action_notice_gives_way()
    {
        NoticeQueue queue;
        int acted = 0;
        QStringList seen;
        connect(&queue, &NoticeQueue::currentChanged, this, [&] {
            if (queue.showing())
                seen << queue.text();
        });
        const NoticeQueue::Notice offer { "Колода отмечена целиком", 20, "Отменить", [&] { ++acted; } };
        queue.show(offer);
        queue.show("Резервная копия создана", 60000);
        QCOMPARE(queue.text(), QStringLiteral("Резервная копия создана"));
        QCOMPARE(queue.pending(), 0);

        queue.dismiss();
        seen.clear();
        queue.show("долгое", 20);
        queue.show(offer);
        queue.show("после", 60000);
        QTRY_COMPARE(queue.text(), QStringLiteral("после"));
        QCOMPARE(seen, (QStringList { "долгое", "Колода отмечена целиком", "после" }));
        QCOMPARE(acted, 0);
    }

    void dismiss_shows_the_next()
    {
        NoticeQueue queue;
        queue.show("первое", 60000);
        queue.show("второе", 60000);
        queue.dismiss();
        QCOMPARE(queue.text(), QStringLiteral("второе"));
        queue.dismiss();
        QVERIFY(!queue.showing());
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

    // The undo notice does not wait behind older ones: it hides the one on
    // screen and shows at once; those waiting follow it in their order.
    void replace_goes_ahead_of_waiting_notices()
    {
        NoticeQueue queue;
        queue.show("первое", 15000);
        queue.show("второе", 15000);
        queue.show("третье", 15000);
        queue.replace({ "Отменено: ", 2000, {}, {} });
        QCOMPARE(queue.text(), QStringLiteral("Отменено: "));
        queue.dismiss();
        QCOMPARE(queue.text(), QStringLiteral("второе"));
        queue.dismiss();
        QCOMPARE(queue.text(), QStringLiteral("третье"));
    }

    void requests_for_a_notice_gone_do_nothing_data()
    {
        QTest::addColumn<bool>("acting"); // else dismissing
        QTest::newRow("act") << true;
        QTest::newRow("dismiss") << false;
    }

    // A click names the notice it was meant for: once that one is gone, the
    // request leaves the next notice and its action alone.
    void requests_for_a_notice_gone_do_nothing()
    {
        QFETCH(bool, acting);
        NoticeQueue queue;
        QStringList acted;
        queue.show({ "«Слот 1» удалено", 0, "Отменить", [&] { acted << "1"; } });
        const int first = queue.serial();
        queue.act(first);
        QCOMPARE(acted, QStringList { "1" });
        queue.show({ "«Слот 2» удалено", 0, "Отменить", [&] { acted << "2"; } });
        if (acting)
            queue.act(first);
        else
            queue.dismiss(first);
        QCOMPARE(queue.text(), QStringLiteral("«Слот 2» удалено"));
        QCOMPARE(acted, QStringList { "1" });
        if (acting)
            queue.act(queue.serial());
        else
            queue.dismiss(queue.serial());
        QVERIFY(!queue.showing());
        QCOMPARE(acted, acting ? (QStringList { "1", "2" }) : QStringList { "1" });
    }
};

QTEST_GUILESS_MAIN(TestNoticeQueue)
#include "tst_notice_queue.moc"
