/*
 * Turns monthly progress into parallel lists and Russian texts for a chart, and tracks which month
 * is selected. recompute() builds the series from the catalog, the progress and today's date, and
 * stores it only if it changed. The getters derive their results from that stored series on each
 * call, so slot i means the same month in all the lists. The selection is an index into the
 * series, and its readers check the range again because the series can be replaced under it.
 */
#include "progress_chart_model.h"

#include <algorithm>
#include <array>

namespace kivelle {

namespace {

// The Russian form of a noun after n: one, few (2–4), many.
QString counted(int n, const char* one, const char* few, const char* many)
{
    // The last two digits are checked first, because 11 to 14 take the "many" form whatever their
    // last digit. So 21 gives "21 цель" and 23 gives "23 цели", but 12 and 112 give "целей".
    const int mod100 = std::abs(n) % 100;
    const int mod10 = std::abs(n) % 10;
    const char* noun = many;
    if (mod100 < 11 || mod100 > 14) {
        if (mod10 == 1)
            noun = one;
        else if (mod10 >= 2 && mod10 <= 4)
            noun = few;
    }
    return QString::number(n) + u' ' + QString::fromUtf8(noun);
}

// The member pointer picks which count to copy, so one loop serves goals, cards and running
// totals, in series order.
template <typename Field> QList<int> column(const MonthlyProgress& series, Field field)
{
    QList<int> values;
    values.reserve(series.months.size());
    for (const MonthCounts& month : series.months)
        values.append(month.*field);
    return values;
}

} // namespace

QString goalsCount(int n)
{
    return counted(n, "цель", "цели", "целей");
}

QString cardsCount(int n)
{
    return counted(n, "карта", "карты", "карт");
}

QString monthTitle(const QDate& month)
{
    static const std::array<const char*, 12> names { "Январь", "Февраль", "Март", "Апрель", "Май", "Июнь",
        "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь" };
    // An invalid date has month 0, which would make the index below -1 and at() throw.
    if (!month.isValid())
        return {};
    return QString::fromUtf8(names.at(month.month() - 1)) + u' ' + QString::number(month.year());
}

QString monthShortName(int month)
{
    static const std::array<const char*, 12> names { "янв", "фев", "мар", "апр", "май", "июн", "июл", "авг",
        "сен", "окт", "ноя", "дек" };
    return month >= 1 && month <= 12 ? QString::fromUtf8(names.at(month - 1)) : QString();
}

ProgressChartModel::ProgressChartModel(QObject* parent)
    : ScreenModel(parent)
    , m_today([] { return QDate::currentDate(); })
{
    // recompute() calls m_today, so it has to hold a function before this first refresh.
    refresh();
}

void ProgressChartModel::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
    refresh();
}

void ProgressChartModel::recompute()
{
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    // Empty objects take the place of a catalog or progress that isn't there, so monthlyProgress()
    // gets valid references either way.
    const Catalog empty;
    const Progress none;
    MonthlyProgress next = monthlyProgress(
        catalog ? *catalog : empty, currentProgress() ? *currentProgress() : none, m_today());
    if (next == m_series)
        return;
    m_series = std::move(next);
    Q_EMIT seriesChanged();
    // The index hasn't moved, but the title and text of the current month are read from the
    // series, so their bindings must update too.
    Q_EMIT currentChanged();
}

QList<int> ProgressChartModel::goals() const
{
    return column(m_series, &MonthCounts::goals);
}

QList<int> ProgressChartModel::cards() const
{
    return column(m_series, &MonthCounts::cards);
}

QList<int> ProgressChartModel::goalsSoFar() const
{
    return column(m_series, &MonthCounts::goalsSoFar);
}

QStringList ProgressChartModel::monthLabels() const
{
    QStringList labels;
    for (const MonthCounts& month : m_series.months)
        labels.append(monthShortName(month.month.month()));
    return labels;
}

QStringList ProgressChartModel::yearLabels() const
{
    QStringList labels;
    for (qsizetype i = 0; i < m_series.months.size(); ++i) {
        const QDate& month = m_series.months.at(i).month;
        // Slots without a year get an empty string, not nothing, to keep the list as long as the
        // series. A series starting in April 2024 has "2024" at slot 0, "2025" at slot 9 and
        // "2026" at slot 21.
        labels.append(i == 0 || month.month() == 1 ? QString::number(month.year()) : QString());
    }
    return labels;
}

QString ProgressChartModel::undatedText() const
{
    QStringList parts;
    if (m_series.undatedGoals > 0)
        parts.append(goalsCount(m_series.undatedGoals));
    if (m_series.undatedCards > 0)
        parts.append(cardsCount(m_series.undatedCards));
    return parts.isEmpty() ? QString() : QStringLiteral("Без даты: ") + parts.join(QStringLiteral(", "));
}

void ProgressChartModel::setCurrent(int current)
{
    // Any index outside the series becomes -1 before the comparison, so repeated out-of-range
    // values raise no further signals.
    current = current >= 0 && current < count() ? current : -1;
    if (m_current == current)
        return;
    m_current = current;
    Q_EMIT currentChanged();
}

QString ProgressChartModel::currentTitle() const
{
    // The range is checked again because recompute() doesn't adjust m_current when it replaces the
    // series.
    return m_current >= 0 && m_current < count() ? monthTitle(m_series.months.at(m_current).month)
                                                 : QString();
}

QString ProgressChartModel::currentText() const
{
    if (m_current < 0 || m_current >= count())
        return {};
    const MonthCounts& month = m_series.months.at(m_current);
    return goalsCount(month.goals) + QStringLiteral(" · ") + cardsCount(month.cards)
        + QStringLiteral(" · всего ") + goalsCount(month.goalsSoFar);
}

QString ProgressChartModel::accessibleName() const
{
    QString name = QStringLiteral("Прогресс по месяцам");
    if (m_current >= 0 && m_current < count())
        name += QStringLiteral(": ") + currentTitle() + QStringLiteral(", ") + currentText();
    return name;
}

bool ProgressChartModel::key(int key)
{
    const int last = count() - 1;
    // With no months there is nothing to select, so even the arrow keys are reported as not
    // handled.
    if (last < 0)
        return false;
    switch (key) {
    case Qt::Key_Left:
        // Movement stops at the ends instead of wrapping. With 24 months, Right at index 23 stays
        // at 23 and still returns true, so the key counts as handled.
        setCurrent(m_current < 0 ? last : std::max(0, m_current - 1));
        return true;
    case Qt::Key_Right:
        setCurrent(m_current < 0 ? last : std::min(last, m_current + 1));
        return true;
    case Qt::Key_Home:
        setCurrent(0);
        return true;
    case Qt::Key_End:
        setCurrent(last);
        return true;
    default:
        return false;
    }
}

} // namespace kivelle
