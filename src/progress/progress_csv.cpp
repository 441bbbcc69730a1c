/*
 * Turns the progress document into the bytes of one CSV table. The walk follows the catalog and
 * looks marks up by id, so a mark or card that the catalog does not know gets no row. Rows go
 * through Table::row, which passes the cells to csvField and adds separators and line ends, and
 * Table::bytes encodes the text at the end. No state is kept between calls and no file is written
 * here.
 */
#include "progress/progress_csv.h"

#include "progress/monthly_progress.h"

#include <QDateTime>

namespace kivelle {

QChar csvSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QString csvField(const QString& text, QChar separator)
{
    QString field = text;
    // The prefix comes before the quoting test, so both can apply: with ";" as separator, -5;a
    // first becomes '-5;a and is then put in double quotes. The empty check is needed because
    // front() requires a non-empty string.
    if (!field.isEmpty()) {
        const QChar c = field.front();
        if (c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r')
            field.prepend(u'\'');
    }
    const bool quote
        = field.contains(separator) || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quote)
        return field;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too.
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

QString csvFileName(const QDate& date)
{
    return QStringLiteral("kivelle-") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

namespace {

QString when(const Timestamp& at)
{
    if (isUndatedTime(at))
        return {};
    // A UTC time is moved to the local zone, other times are taken as local already. In a zone at
    // UTC+3, 21:30 UTC is written as 00:30 of the next day.
    const QDateTime local
        = at.utc ? QDateTime(at.date, at.time, Qt::UTC).toLocalTime() : QDateTime(at.date, at.time);
    return local.date().toString(Qt::ISODate) + u'T' + local.time().toString(QStringLiteral("HH:mm:ss"));
}

class Table {
public:
    explicit Table(QChar separator)
        : m_separator(separator)
    { }

    void row(std::initializer_list<QString> fields)
    {
        bool first = true;
        for (const QString& field : fields) {
            if (!first)
                m_text += m_separator;
            first = false;
            m_text += csvField(field, m_separator);
        }
        m_text += QStringLiteral("\r\n");
    }

    QByteArray bytes() const { return QByteArrayLiteral("\xEF\xBB\xBF") + m_text.toUtf8(); }

private:
    QChar m_separator;
    QString m_text;
};

} // namespace

QByteArray progressCsv(const Catalog& catalog, const Progress& progress, QChar separator)
{
    Table table(separator);
    table.row({ QStringLiteral("№ истории"), QStringLiteral("История / колода"), QStringLiteral("Вид"),
        QStringLiteral("Название"), QStringLiteral("Когда"), QStringLiteral("Прохождение") });

    const QString special = QStringLiteral("особая цель");
    const QString achievementKind = QStringLiteral("ачивка");
    const QString romanceKind = QStringLiteral("ЛЛ");
    for (const Story& story : catalog.stories()) {
        const StoryProgress* marks = progress.peek(story.id);
        if (!marks || marks->goals.isEmpty())
            continue;
        const QString number = QString::number(story.number);
        const auto goalRow = [&](const QString& id, const QString& kind, const QString& name) {
            const GoalMark* mark = marks->goals.find(id);
            if (!mark)
                return;
            QString slot;
            // A mark may name a playthrough that the story does not hold; its row is still
            // written, with this cell empty.
            if (mark->slot) {
                if (const Slot* s = marks->slot(*mark->slot))
                    slot = s->title.isEmpty() ? QStringLiteral("Без названия") : s->title;
            }
            table.row({ number, story.title, kind, name, when(mark->at), slot });
        };
        for (const Goal& goal : story.goals)
            goalRow(goal.id, special, goal.name);
        for (const Achievement& achievement : story.achievements)
            goalRow(achievement.id, achievementKind,
                achievement.name.isEmpty() ? QStringLiteral("Ачивка ") + QString::number(achievement.index)
                                           : achievement.name);
        for (const Romance& romance : story.romances)
            goalRow(romance.id, romanceKind, romance.name);
    }

    const QString cardKind = QStringLiteral("карта");
    for (const Deck& deck : catalog.decks()) {
        const QString deckName = QStringLiteral("Колода ") + QString::number(deck.number);
        for (const DeckCard& card : deck.cards) {
            // Cards belong to no story, so the first and last cells are empty strings, which keep
            // the row at six columns.
            if (const Timestamp* at = progress.cards.find(card.id))
                table.row({ QString(), deckName, cardKind,
                    QStringLiteral("Карта ") + QString::number(card.index), when(*at), QString() });
        }
    }
    return table.bytes();
}

} // namespace kivelle
