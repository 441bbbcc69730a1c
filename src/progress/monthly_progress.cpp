/*
 * Counts goals and cards into calendar months ending with the month of today. The result gets one
 * entry per month first, and a day table then maps each mark's local date to its entry. Marks with
 * the undated time go to separate counters, and goals older than the first month are kept aside. A
 * last pass turns monthly goal counts into running totals that start from those older goals.
 */
#include "progress/monthly_progress.h"

#include <algorithm>

namespace kivelle {

namespace {
const qint64 kUndatedDay = QDate(2000, 1, 1).toJulianDay();
} // namespace

bool isUndatedTime(const Timestamp& time)
{
    // A UTC time with the same clock reading does not match, so it is placed by its date.
    return !time.utc && time.micros == 0 && time.date.toJulianDay() == kUndatedDay
        && time.time.msecsSinceStartOfDay() == 0;
}

QDate localDate(const Timestamp& time)
{
    if (!time.utc)
        return time.date;
    // The day can change here: at UTC+3, 31 January 22:30 UTC becomes 1 February and counts in
    // February.
    return QDateTime(time.date, time.time, Qt::UTC).toLocalTime().date();
}

namespace {

// The month of a day by its day number: a table over the months' days.
class MonthIndex {
public:
    MonthIndex(const QDate& first, int count)
        : m_first(first.toJulianDay())
        , m_count(count)
    {
        const qint64 end = first.addMonths(count).toJulianDay();
        m_months.resize(end - m_first);
        for (int i = 0; i < count; ++i) {
            // With a first month of January 2024 and a count of 3, February fills offsets 31 to 59
            // of 91.
            const qint64 from = first.addMonths(i).toJulianDay() - m_first;
            const qint64 to = first.addMonths(i + 1).toJulianDay() - m_first;
            std::fill(m_months.begin() + from, m_months.begin() + to, i);
        }
    }

    // -1 before the first month, `count` after the last one, else the month.
    int of(const QDate& date) const
    {
        const qint64 day = date.toJulianDay() - m_first;
        if (day < 0)
            return -1;
        return day < m_months.size() ? m_months.at(day) : m_count;
    }

private:
    qint64 m_first;
    int m_count;
    QList<int> m_months;
};

} // namespace

MonthlyProgress monthlyProgress(
    const Catalog& catalog, const Progress& progress, const QDate& today, int count)
{
    MonthlyProgress result;
    if (count <= 0 || !today.isValid())
        return result;
    // The count includes the current month: 15 March 2024 with a count of 3 starts at 1 January
    // 2024.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(1 - count);
    const MonthIndex index(first, count);
    result.months.resize(count);
    for (int i = 0; i < count; ++i)
        result.months[i].month = first.addMonths(i);

    int goalsBefore = 0;
    // A marked time: undated, before the months, in one, or after them.
    const auto place = [&](const Timestamp& at, int& undated, int MonthCounts::*field, int* before) {
        // Must precede the month lookup, which would take the marker for a real date and let
        // undated goals raise the running totals.
        if (isUndatedTime(at)) {
            ++undated;
            return;
        }
        const int month = index.of(localDate(at));
        if (month < 0) {
            if (before)
                ++*before;
        } else if (month < count) {
            ++(result.months[month].*field);
        }
    };

    for (const Story& story : catalog.stories()) {
        const StoryProgress* marks = progress.peek(story.id);
        if (!marks || marks->goals.isEmpty())
            continue;
        const auto countGoal = [&](const QString& id) {
            if (const GoalMark* mark = marks->goals.find(id))
                place(mark->at, result.undatedGoals, &MonthCounts::goals, &goalsBefore);
        };
        for (const Goal& goal : story.goals)
            countGoal(goal.id);
        for (const Achievement& achievement : story.achievements)
            countGoal(achievement.id);
        for (const Romance& romance : story.romances)
            countGoal(romance.id);
    }
    if (!progress.cards.isEmpty()) {
        for (const Deck& deck : catalog.decks()) {
            for (const DeckCard& card : deck.cards) {
                if (const Timestamp* at = progress.cards.find(card.id))
                    place(*at, result.undatedCards, &MonthCounts::cards, nullptr);
            }
        }
    }

    // Undated and later goals stay out of the totals: 5 older goals, then months with 2, 0 and 1,
    // give 7, 7 and 8.
    int soFar = goalsBefore;
    for (MonthCounts& month : result.months) {
        soFar += month.goals;
        month.goalsSoFar = soFar;
    }
    return result;
}

} // namespace kivelle
