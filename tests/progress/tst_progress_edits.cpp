/*
 * Drives the editing methods of ProgressStore and checks the three things an edit leaves behind:
 * the document, the undo entry with its label and the changed signal. A new store in a temporary
 * directory is made before each test, with a clock that reads m_now, so a test sets the time of
 * its next edits by assigning that member. The usual course is to seed the document through
 * silent, take a copy, the undo mark and a signal spy, then edit and compare. The copy and the
 * mark have to be taken after seeding, or the seed itself would count as a difference.
 */
#include "progress/progress_store.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace kivelle;

namespace {

// Seeded marks mostly use the earlier time and edits run at the later one, so a time that was kept
// can be told from one that was set anew.
const QDateTime kEarlier(QDate(2024, 1, 1), QTime(8, 0));
const QDateTime kLater(QDate(2024, 6, 1), QTime(20, 15));

Timestamp at(const QDateTime& time)
{
    return Timestamp::fromDateTime(time);
}

} // namespace

class TestProgressEdits : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    // The store works inside the directory above, so it has to go first. Members are destroyed in
    // reverse order, which keeps this right even without cleanup.
    std::unique_ptr<ProgressStore> m_store;
    // The clock captures this and reads the member at each call, so assigning it takes effect from
    // the next edit on.
    QDateTime m_now;

    ProgressStore& store() { return *m_store; }
    // The story must already have a record: peek gives null for an unknown id, and it is
    // dereferenced here. Tests call this again after an edit instead of keeping the reference.
    const StoryProgress& story(const char* id) { return *store().progress().peek(id); }

private Q_SLOTS:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<ProgressStore>(m_tmp->path());
        m_store->setWriteDelay(std::chrono::hours(1)); // nothing here is about writing
        m_now = kEarlier;
        m_store->setClock([this] { return m_now; });
    }
    // Without this, the next init would replace, and thereby delete, the directory while the old
    // store still uses it.
    void cleanup() { m_store.reset(); }

    // Each operation records its label, and undo gives back the document
    // exactly as it was before it.
    void labels_data()
    {
        // The operation is a key into the if chain of labels(). A new row needs a branch there,
        // since an unmatched key runs the mutate branch at the end.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("label");
        QTest::newRow("mark goal") << "toggleGoal:new"
                                   << "Отмечено";
        QTest::newRow("unmark goal") << "toggleGoal:marked"
                                     << "Снята отметка";
        QTest::newRow("goal slot") << "setGoalSlot"
                                   << "Слот цели";
        QTest::newRow("add slot") << "addSlot"
                                  << "Новое прохождение";
        QTest::newRow("update slot") << "updateSlot"
                                     << "Серия";
        QTest::newRow("remove slot") << "removeSlot"
                                     << "Удалено прохождение";
        QTest::newRow("own card") << "toggleCard:new"
                                  << "Карта отмечена";
        QTest::newRow("drop card") << "toggleCard:owned"
                                   << "Карта снята";
        QTest::newRow("collect deck") << "setCards:true"
                                      << "Колода собрана";
        QTest::newRow("clear deck") << "setCards:false"
                                    << "Колода очищена";
        QTest::newRow("favorite") << "toggleFavorite"
                                  << "Избранное";
        QTest::newRow("own label") << "mutate"
                                   << "Все цели отмечены";
    }
    void labels()
    {
        QFETCH(QString, operation);
        QFETCH(QString, label);
        // A story with a marked goal in a slot, and an owned card.
        store().silent([](Progress& p) {
            StoryProgress& s = p.story("s");
            s.slots.append(Slot("slot0001", "Первый"));
            s.goals.insert("g", GoalMark { at(kEarlier), QString("slot0001") });
            p.cards.insert("c", at(kEarlier));
        });
        // A full copy, not a reference: it has to stay as it is while the store's document
        // changes.
        const Progress before = store().progress();
        const int mark = store().undoMark();
        QSignalSpy changed(&store(), &ProgressStore::changed);

        // Each branch is chosen to make a real change to the seed: "h" is unmarked and "g" marked,
        // "d" is not owned and "c" is, and the episode goes from 0 to 5. Collecting { c, d }
        // changes only d, clearing it only c.
        if (operation == "toggleGoal:new")
            store().toggleGoal("s", "h");
        else if (operation == "toggleGoal:marked")
            store().toggleGoal("s", "g");
        else if (operation == "setGoalSlot")
            store().setGoalSlot("s", "g", std::nullopt);
        else if (operation == "addSlot")
            store().addSlot("s");
        else if (operation == "updateSlot")
            store().updateSlot("s", "slot0001", "Серия", [](Slot& slot) { slot.episode = 5; });
        else if (operation == "removeSlot")
            store().removeSlot("s", "slot0001");
        else if (operation == "toggleCard:new")
            store().toggleCard("d");
        else if (operation == "toggleCard:owned")
            store().toggleCard("c");
        else if (operation == "setCards:true")
            store().setCards({ "c", "d" }, true);
        else if (operation == "setCards:false")
            store().setCards({ "c", "d" }, false);
        else if (operation == "toggleFavorite")
            store().toggleFavorite("s");
        else
            store().mutate(label, [](Progress& p) {
                p.story("s").goals.insert("x", GoalMark { at(kLater), {} });
            });

        // Without a difference here, the equality after undo would prove nothing.
        QVERIFY(store().progress() != before);
        QCOMPARE(changed.count(), 1);
        // One operation must be one entry, even where it touches several things, such as
        // removeSlot, which also clears the slot of goal g.
        QCOMPARE(store().undoMark(), mark + 1);
        QVERIFY(store().canUndo());
        QCOMPARE(store().undo(), std::optional<QString>(label));
        QCOMPARE(store().progress(), before);
        // One signal for the edit and one for the undo.
        QCOMPARE(changed.count(), 2);
    }

    void toggleGoalTwice()
    {
        m_now = kLater;
        store().toggleGoal("s", "g");
        // A goal marked by toggling gets the clock's time and no slot.
        QCOMPARE(story("s").goals.value("g"), (GoalMark { at(kLater), std::nullopt }));
        store().toggleGoal("s", "g");
        QVERIFY(!story("s").goals.contains("g"));
        // Entries come back latest first. The third call finds none and returns an empty optional.
        QCOMPARE(store().undo(), std::optional<QString>("Снята отметка"));
        QCOMPARE(store().undo(), std::optional<QString>("Отмечено"));
        QCOMPARE(store().undo(), std::optional<QString>());
    }

    void setGoalSlotRules()
    {
        m_now = kLater;
        // An unmarked goal is marked now.
        store().setGoalSlot("s", "new", QString("a"));
        // The story has no slot "a", nor even a record before the call: the record is created and
        // the id is stored as given.
        QCOMPARE(story("s").goals.value("new"), (GoalMark { at(kLater), QString("a") }));
        // A marked goal keeps its time; no slot keeps the mark and clears its slot.
        store().silent([](Progress& p) {
            p.story("s").goals.insert("old", GoalMark { at(kEarlier), QString("a") });
        });
        store().setGoalSlot("s", "old", QString("b"));
        // The clock stands at kLater, so kEarlier here shows that moving a mark to another slot
        // leaves its time alone.
        QCOMPARE(story("s").goals.value("old"), (GoalMark { at(kEarlier), QString("b") }));
        store().setGoalSlot("s", "old", std::nullopt);
        QCOMPARE(story("s").goals.value("old"), (GoalMark { at(kEarlier), std::nullopt }));
    }

    void addSlotNumbersByCount()
    {
        store().silent([](Progress& p) {
            for (const char* title : { "Раз", "Слот 7", "" })
                p.story("s").slots.append(Slot(ProgressStore::newId(), title));
        });
        m_now = kLater;
        const Slot slot = store().addSlot("s");
        // The number is the count of slots plus one: three slots give 4. The existing "Слот 7"
        // does not lead to 8, and the untitled slot counts too.
        QCOMPARE(slot.title, QStringLiteral("Слот 4"));
        // The generated id has eight characters, digits or lower-case Latin letters.
        QVERIFY(QRegularExpression("^[0-9a-z]{8}$").match(slot.id).hasMatch());
        QCOMPARE(slot.status, SlotStatus::playing);
        QCOMPARE(slot.created, at(kLater));
        QCOMPARE(story("s").slots.size(), 4);
        // The returned slot equals the stored one, which was appended at the end.
        QCOMPARE(story("s").slots.last(), slot);
    }

    void removeSlotKeepsGoalsWithoutIt()
    {
        store().silent([](Progress& p) {
            StoryProgress& s = p.story("s");
            // The id "a" occurs twice and both slots have to go, leaving one of three. updateSlot,
            // in contrast, stops at the first match.
            s.slots = { Slot("a"), Slot("b"), Slot("a") };
            s.goals.insert("g1", GoalMark { at(kEarlier), QString("a") });
            s.goals.insert("g2", GoalMark { at(kLater), QString("b") });
            s.goals.insert("g3", GoalMark { at(kLater), std::nullopt });
        });
        store().removeSlot("s", "a");
        QCOMPARE(story("s").slots.size(), 1);
        QCOMPARE(story("s").slots.first().id, QStringLiteral("b"));
        // No goal is lost and the order stays; only g1, which pointed to the removed slot, loses
        // its reference.
        QCOMPARE(story("s").goals.keys(), (QStringList { "g1", "g2", "g3" }));
        QCOMPARE(story("s").goals.value("g1"), (GoalMark { at(kEarlier), std::nullopt }));
        QCOMPARE(story("s").goals.value("g2").slot, std::optional<QString>("b"));
    }

    void setCardsKeepsEarlierTimes()
    {
        // Runs at kEarlier, the time set by init, before the clock is moved on.
        store().toggleCard("old");
        m_now = kLater;
        store().setCards({ "old", "new" }, true);
        QCOMPARE(store().progress().cards.keys(), (QStringList { "old", "new" }));
        // Collecting a deck must not give a card that is already owned a new time.
        QCOMPARE(store().progress().cards.value("old"), at(kEarlier));
        QCOMPARE(store().progress().cards.value("new"), at(kLater));
        store().toggleCard("other");
        // "absent" was not owned and is passed over; the other two are still removed, and "other",
        // which is not in the list, stays.
        store().setCards({ "old", "new", "absent" }, false);
        QCOMPARE(store().progress().cards.keys(), (QStringList { "other" }));
    }

    void updateSlotTouchesOnlyTheFirstMatch()
    {
        store().silent([](Progress& p) { p.story("s").slots = { Slot("a"), Slot("a") }; });
        store().updateSlot("s", "a", "Серия", [](Slot& slot) { slot.episode = 3; });
        QCOMPARE(story("s").slots[0].episode, 3);
        // The second slot with the same id keeps its default episode.
        QCOMPARE(story("s").slots[1].episode, 0);
        // An unknown slot changes nothing, so it is no entry either.
        const int mark = store().undoMark();
        store().updateSlot("s", "zzz", "Серия", [](Slot& slot) { slot.episode = 9; });
        QCOMPARE(store().undoMark(), mark);
    }

    // An edit that changes nothing records no entry, tells no one and leaves
    // no empty story record behind; mutate says so.
    void noOpEditsRecordNothing_data()
    {
        // As in labels(), the operation selects a branch below, and the last row is served by the
        // final else.
        QTest::addColumn<QString>("operation");
        QTest::newRow("collect a deck without cards") << "setCards:none";
        QTest::newRow("collect an owned deck") << "setCards:owned";
        QTest::newRow("clear a deck not owned") << "setCards:absent";
        QTest::newRow("update an unknown slot") << "updateSlot:unknown";
        QTest::newRow("update to the same value") << "updateSlot:same";
        QTest::newRow("remove an unknown slot") << "removeSlot";
        QTest::newRow("goal already in that slot") << "setGoalSlot";
        QTest::newRow("mark all, all marked") << "mutate:marked";
        QTest::newRow("clear an untouched story") << "mutate:untouched";
    }
    void noOpEditsRecordNothing()
    {
        QFETCH(QString, operation);
        store().silent([](Progress& p) {
            StoryProgress& s = p.story("s");
            s.slots.append(Slot("slot0001", "Первый"));
            s.goals.insert("g", GoalMark { at(kEarlier), QString("slot0001") });
            p.cards.insert("c", at(kEarlier));
        });
        // A real edit beforehand, so that there is an entry to find on top at the end. It also
        // makes "d" owned, which the row that collects { c, d } relies on.
        store().toggleCard("d");
        const Progress before = store().progress();
        const int mark = store().undoMark();
        QSignalSpy changed(&store(), &ProgressStore::changed);

        // Stays false in the branches that take no result from the store; for those the copy, the
        // mark and the signal count below do the checking.
        bool recorded = false;
        if (operation == "setCards:none")
            recorded = store().setCards({}, true);
        else if (operation == "setCards:owned")
            recorded = store().setCards({ "c", "d" }, true);
        else if (operation == "setCards:absent")
            recorded = store().setCards({ "x", "y" }, false);
        else if (operation == "updateSlot:unknown")
            store().updateSlot("s", "zzz", "Серия", [](Slot& slot) { slot.episode = 9; });
        else if (operation == "updateSlot:same")
            store().updateSlot(
                "s", "slot0001", "Статус прохождения", [](Slot& slot) { slot.status = SlotStatus::playing; });
        else if (operation == "removeSlot")
            store().removeSlot("s", "zzz");
        else if (operation == "setGoalSlot")
            store().setGoalSlot("s", "g", QString("slot0001"));
        else if (operation == "mutate:marked")
            recorded = store().mutate("Все цели отмечены", [](Progress& p) {
                // The story exists and "g" is marked, so the callback runs without changing
                // anything and mutate has to return false. The last branch differs: asking for the
                // story "new" creates a record, which has to be gone afterwards.
                StoryProgress& s = p.story("s");
                if (!s.goals.contains("g"))
                    s.goals.insert("g", GoalMark { at(kLater), {} });
            });
        else
            recorded
                = store().mutate("Отметки истории сняты", [](Progress& p) { p.story("new").goals.clear(); });

        QVERIFY(!recorded);
        QCOMPARE(store().progress(), before);
        QVERIFY(!store().progress().peek("new"));
        QCOMPARE(store().undoMark(), mark);
        QCOMPARE(changed.count(), 0);
        // The label is that of the toggleCard("d") above, so the operation pushed nothing on top
        // of it.
        QCOMPARE(store().undo(), std::optional<QString>("Карта отмечена")); // the edit before
    }

    void silentChangesLeaveTheMark()
    {
        store().toggleFavorite("s");
        const int mark = store().undoMark();
        QSignalSpy changed(&store(), &ProgressStore::changed);
        store().touch("s");
        store().updateSlot(
            "s", "none", "Заметка", [](Slot&) {}, false);
        // Neither touch nor updateSlot with a final false adds an entry, but two signals are
        // expected for the two calls, although the story has no slot "none".
        QCOMPARE(store().undoMark(), mark);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(story("s").lastOpened, std::optional<Timestamp>(at(kEarlier)));
        // Undoing the earlier edit takes the silent change along.
        QCOMPARE(store().undo(), std::optional<QString>("Избранное"));
        // Undo goes back to the document from before the favorite toggle, when the story had no
        // record, so the opening time set by touch goes with it.
        QVERIFY(!store().progress().peek("s"));
    }

    void fiftyEntriesAtMost()
    {
        // One edit more than the history holds, so the entry for card "0" is dropped.
        for (int i = 0; i < 51; ++i)
            store().toggleCard(QString::number(i));
        QCOMPARE(store().undoMark(), 51);
        for (int i = 0; i < 50; ++i)
            QVERIFY(store().undo());
        // Fifty undos take back cards 50 to 1. Card "0" stays, as its entry is gone.
        QCOMPARE(store().progress().cards.keys(), QStringList { "0" });
        QVERIFY(!store().canUndo());
        // With nothing left to undo the mark is 0, although 51 numbers have been given out.
        QCOMPARE(store().undoMark(), 0);
        QCOMPARE(store().undo(), std::optional<QString>());
    }

    void marksGuardDelayedUndo()
    {
        // Six toggles give entries 1 to 6, so the card edits that follow are 7 and 8.
        for (int i = 0; i < 6; ++i)
            store().toggleFavorite("s");
        store().toggleCard("seven");
        QCOMPARE(store().undoMark(), 7);
        store().toggleCard("eight");
        QCOMPARE(store().undoMark(), 8);
        // Entry 7 is no longer on top, so the call does nothing. A button that offers to undo one
        // particular edit thus cannot take back a later one.
        QCOMPARE(store().undo(7), std::optional<QString>());
        QVERIFY(store().progress().cards.contains("eight"));
        QCOMPARE(store().undo(8), std::optional<QString>("Карта отмечена"));
        QVERIFY(!store().progress().cards.contains("eight"));
        // With 8 undone, 7 is on top again, and an undo without a number takes it.
        QCOMPARE(store().undo(), std::optional<QString>("Карта отмечена"));
        QVERIFY(store().progress().cards.isEmpty());
        // Numbers are never reused.
        store().toggleCard("nine");
        // Both 7 and 8 have been undone, yet the next entry is 9. Were 8 given out again, a stale
        // undo(8) would hit the wrong edit.
        QCOMPARE(store().undoMark(), 9);
    }

    void failedChangeLeavesNoTrace()
    {
        store().toggleCard("a");
        const Progress before = store().progress();
        const int mark = store().undoMark();
        QSignalSpy changed(&store(), &ProgressStore::changed);
        // The callback inserts a card and then throws. The exception has to reach the caller, and
        // the inserted card must not reach the document.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store().mutate("Сбой", [](Progress& p) {
            p.cards.insert("half", at(kLater));
            throw std::runtime_error("stop");
        }));
        QCOMPARE(store().progress(), before);
        QCOMPARE(store().undoMark(), mark);
        QCOMPARE(changed.count(), 0);
    }
};

// The moc output for the Q_OBJECT class above is included after this line.
QTEST_GUILESS_MAIN(TestProgressEdits)
#include "tst_progress_edits.moc"
