/*
 * Builds small catalogs and progress documents, exports them with progressCsv and reads the bytes
 * back with a strict parser of its own, so that a quoting mistake fails instead of being smoothed
 * over. catalogTitled and progressWithSlot are tied together by shared ids such as "s", "g", "r"
 * and "c2"; changing an id in one of them removes rows from the expected table. The data functions
 * feed the test functions of the same name. Further tests cover local time, the empty document,
 * the separator chosen for a locale and the file name.
 */
#include "catalog/catalog.h"
#include "progress/progress.h"
#include "progress/progress_csv.h"

#include <QTest>

using namespace kivelle;

namespace {

// A strict reader of RFC 4180 text: fields separated by `separator`, rows
// ended by CR LF, quoted fields with doubled quotes. Fails the test on
// anything else.
QList<QStringList> readCsv(const QString& text, QChar separator)
{
    // The failure branches return an empty list after a warning that gives the reason. The callers
    // expect at least a header row, so their comparison then fails.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // True until something of the current field has been read. A quote opens a quoted field only
    // in this state, so the text a"b is refused.
    bool atFieldStart = true;
    while (i < n) {
        const QChar c = text.at(i);
        if (atFieldStart && c == u'"') {
            ++i;
            for (;;) {
                if (i >= n) {
                    qWarning("unterminated quoted field");
                    return {};
                }
                if (text.at(i) == u'"') {
                    // A doubled quote stands for one quote and the field goes on; a single one
                    // closes it. So "a""b" in quotes reads as a"b.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Inside quotes the separator, CR and LF are plain text, which lets a title with a
                // line break come back whole.
                field += text.at(i++);
            }
            atFieldStart = false;
            continue;
        }
        if (c == separator) {
            row << field;
            field.clear();
            atFieldStart = true;
            ++i;
        } else if (c == u'\r') {
            if (i + 1 >= n || text.at(i + 1) != u'\n') {
                qWarning("a bare CR outside quotes");
                return {};
            }
            row << field;
            rows << row;
            row.clear();
            field.clear();
            atFieldStart = true;
            i += 2;
        } else if (c == u'\n' || c == u'"') {
            qWarning("a bare LF or quote outside quotes");
            return {};
        } else {
            field += c;
            atFieldStart = false;
            ++i;
        }
    }
    // A row's CR LF clears both the row and the field, so anything left here belongs to a row that
    // was not ended.
    if (!row.isEmpty() || !field.isEmpty()) {
        qWarning("the last row is not ended by CR LF");
        return {};
    }
    return rows;
}

Timestamp at(const char* text)
{
    // The text must be a valid time: the optional from parseTime is dereferenced without a check.
    return *parseTime(QString::fromLatin1(text));
}

// Story 7 titled `title` with a special goal, an achievement without a name
// and a romance line, all named `title` too; a deck of two cards.
Catalog catalogTitled(const QString& title)
{
    Story story;
    story.id = QStringLiteral("s");
    story.number = 7;
    story.title = title;
    story.goals.append({ QStringLiteral("g"), QStringLiteral("mirror"), title });
    // No name is given, so the export has to fall back on the number: "Ачивка 3".
    story.achievements.append({ QStringLiteral("a"), 3, QString(), QString() });
    Romance line;
    line.id = QStringLiteral("r");
    line.name = title;
    story.romances.append(line);
    Deck deck;
    deck.id = QStringLiteral("d");
    // The deck has no title either; the expected row calls it "Колода 12".
    deck.number = 12;
    for (int i = 1; i <= 2; ++i) {
        DeckCard card;
        card.id = QStringLiteral("c%1").arg(i);
        card.index = i;
        deck.cards.append(card);
    }
    return Catalog(QStringLiteral("1"), {}, { story }, { deck });
}

Progress progressWithSlot(const QString& slotTitle)
{
    Progress progress;
    StoryProgress& story = progress.story(QStringLiteral("s"));
    story.slots.append(Slot(QStringLiteral("slot1"), slotTitle));
    // The marks go in as r, g, a while the rows are expected as g, a, r, so row order has to come
    // from the catalog. The fraction .890 is not expected in the cell.
    story.goals.insert(QStringLiteral("r"), { at("2026-03-04T05:06:07.890"), QStringLiteral("slot1") });
    story.goals.insert(QStringLiteral("g"), { at("2026-12-31T23:59:00.000"), QStringLiteral("slot1") });
    story.goals.insert(QStringLiteral("a"), { at("2000-01-01T00:00:00.000"), QStringLiteral("missing") });
    // The catalog has no such id, so no row is expected; the same goes for the card "elsewhere"
    // below.
    story.goals.insert(QStringLiteral("unknown"), { at("2026-01-01T00:00:00.000"), {} });
    progress.cards.insert(QStringLiteral("c2"), at("2025-07-08T09:10:11.000"));
    progress.cards.insert(QStringLiteral("elsewhere"), at("2025-07-08T09:10:11.000"));
    return progress;
}

} // namespace

class TestProgressCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hostileTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("separator");
        // Differs from the title where the title starts with =, +, -, @, tab or CR: an apostrophe
        // goes in front, so that a spreadsheet takes the cell as text.
        QTest::addColumn<QString>("shown"); // what the cell holds

        const QStringList separators { ";", "," };
        // Both separators are tried with each title, because "Любовь; смерть" depends on quoting
        // under the semicolon and "Ты, я и он" under the comma.
        for (const QString& sep : separators) {
            const auto row = [&](const char* name, const QString& title, const QString& shown) {
                QTest::addRow("%s, sep %s", name, qPrintable(sep)) << title << sep << shown;
            };
            row("plain", "Секрет небес", "Секрет небес");
            row("quotes", "Он сказал \"да\"", "Он сказал \"да\"");
            row("only a quote", "\"", "\"");
            row("semicolon", "Любовь; смерть", "Любовь; смерть");
            row("comma", "Ты, я и он", "Ты, я и он");
            row("line feed", "Первая\nвторая", "Первая\nвторая");
            row("CR LF inside", "Первая\r\nвторая", "Первая\r\nвторая");
            row("formula =", "=HYPERLINK(\"http://127.0.0.1\")", "'=HYPERLINK(\"http://127.0.0.1\")");
            row("formula +", "+1", "'+1");
            row("formula -", "-2+3", "'-2+3");
            row("formula @", "@SUM(A1)", "'@SUM(A1)");
            row("tab start", "\tскрыто", "'\tскрыто");
            row("CR start", "\rскрыто", "'\rскрыто");
            row("a minus later is kept", "Пять - три", "Пять - три");
            row("ё and emoji", "Ёлка 🎄 и ёж 💎", "Ёлка 🎄 и ёж 💎");
            row("empty", "", "");
        }
    }

    void hostileTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, separator);
        QFETCH(QString, shown);
        const QChar sep = separator.at(0);
        const QByteArray bytes = progressCsv(catalogTitled(title), progressWithSlot(title), sep);
        // The UTF-8 byte order mark is required, then cut off as three bytes before parsing.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)), sep);
        // The slot carries the same title. When that is empty the last column shows a placeholder,
        // while the story and goal cells stay empty.
        const QString untitled = title.isEmpty() ? QStringLiteral("Без названия") : shown;
        const QList<QStringList> expected {
            { "№ истории", "История / колода", "Вид", "Название", "Когда", "Прохождение" },
            { "7", shown, "особая цель", shown, "2026-12-31T23:59:00", untitled },
            { "7", shown, "ачивка", "Ачивка 3", "", "" },
            { "7", shown, "ЛЛ", shown, "2026-03-04T05:06:07", untitled },
            { "", "Колода 12", "карта", "Карта 2", "2025-07-08T09:10:11", "" },
        };
        QCOMPARE(rows, expected);
    }

    void utcTimeIsWrittenInLocalTime()
    {
        // Has to come before the conversions below. The next line probes whether it took effect,
        // as Moscow is three hours ahead of UTC.
        qputenv("TZ", "Europe/Moscow");
        if (QDateTime(QDate(2026, 1, 15), QTime(12, 0)).offsetFromUtc() != 3 * 3600)
            QSKIP("the local time zone is not three hours ahead of UTC: a Windows process takes it from the "
                  "system, not from TZ");
        Progress progress;
        // 21:30 UTC plus three hours is 00:30 on the next day, here also in the next month, so a
        // time written unshifted shows up in the date as well.
        progress.cards.insert(QStringLiteral("c1"), at("2026-01-31T21:30:00Z"));
        const QList<QStringList> rows
            = readCsv(QString::fromUtf8(progressCsv(catalogTitled("x"), progress, u';').mid(3)), u';');
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(4), QStringLiteral("2026-02-01T00:30:00"));
    }

    void emptyDocumentIsTheHeader()
    {
        const QByteArray bytes = progressCsv(Catalog(), Progress(), u';');
        QCOMPARE(bytes,
            QByteArray("\xEF\xBB\xBF")
                + QStringLiteral("№ истории;История / колода;Вид;Название;Когда;Прохождение\r\n").toUtf8());
    }

    void separatorByLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QChar>("separator");
        // Locales with a decimal comma are expected to get the semicolon, those with a decimal
        // point the comma.
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << QChar(u';');
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QChar(u';');
        QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u',');
        QTest::newRow("C") << QLocale::c() << QChar(u',');
    }

    void separatorByLocale()
    {
        QFETCH(QLocale, locale);
        // Compares with the "separator" column of the current row.
        QTEST(csvSeparator(locale), "separator");
    }

    void fileName() { QCOMPARE(csvFileName(QDate(2027, 1, 2)), QStringLiteral("kivelle-2027-01-02.csv")); }
};

// The moc output is included below because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestProgressCsv)
#include "tst_progress_csv.moc"
