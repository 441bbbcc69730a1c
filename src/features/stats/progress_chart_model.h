#pragma once

#include "progress/monthly_progress.h"
#include "ui/screen_model.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kivelle {

// "1 цель", "3 цели", "5 целей"; and the same for cards.
QString goalsCount(int n);
QString cardsCount(int n);
// "Март 2026": the month's name and year.
QString monthTitle(const QDate& month);
// "янв" … "дек": the short name under a month's slot.
QString monthShortName(int month);

// The chart's fixed texts: its heading and the legend.
struct ProgressChartTexts {
    Q_GADGET
    QML_VALUE_TYPE(progressChartTexts)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString goals MEMBER goals CONSTANT)
    Q_PROPERTY(QString cards MEMBER cards CONSTANT)
    Q_PROPERTY(QString goalsSoFar MEMBER goalsSoFar CONSTANT)
public:
    QString caption = QStringLiteral("по месяцам");
    QString title = QStringLiteral("Прогресс за два года");
    QString goals = QStringLiteral("цели");
    QString cards = QStringLiteral("карты");
    QString goalsSoFar = QStringLiteral("всего целей");
};

// The stats page's chart of progress over time: the last 24 months of
// MonthlyProgress as lists for the painter, the texts under and beside it,
// and which month is shown in detail.
class ProgressChartModel : public kivelle::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::ProgressChartTexts texts READ texts CONSTANT)

    // Per month, oldest first.
    Q_PROPERTY(int count READ count NOTIFY seriesChanged)
    Q_PROPERTY(QList<int> goals READ goals NOTIFY seriesChanged)
    Q_PROPERTY(QList<int> cards READ cards NOTIFY seriesChanged)
    Q_PROPERTY(QList<int> goalsSoFar READ goalsSoFar NOTIFY seriesChanged)
    // Under each slot: the month's short name; the year under January and
    // under the first month, empty elsewhere.
    Q_PROPERTY(QStringList monthLabels READ monthLabels NOTIFY seriesChanged)
    Q_PROPERTY(QStringList yearLabels READ yearLabels NOTIFY seriesChanged)
    // "Без даты: 3 цели, 1 карта" beside the chart; empty when all are dated.
    Q_PROPERTY(QString undatedText READ undatedText NOTIFY seriesChanged)

    // The month shown in detail (hover or keyboard), -1 for none.
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    // Its title ("Март 2026") and its figures ("12 целей · 3 карты · всего
    // 140 целей"); empty without a current month.
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY currentChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentChanged)
    // The chart's accessible name: "Прогресс по месяцам", then the current
    // month's title and figures.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY currentChanged)

public:
    explicit ProgressChartModel(QObject* parent = nullptr);

    static ProgressChartTexts texts() { return {}; }

    // The local date (tests fix it).
    void setToday(std::function<QDate()> today);

    const MonthlyProgress& series() const { return m_series; }
    int count() const { return int(m_series.months.size()); }
    QList<int> goals() const;
    QList<int> cards() const;
    QList<int> goalsSoFar() const;
    QStringList monthLabels() const;
    QStringList yearLabels() const;
    QString undatedText() const;

    int current() const { return m_current; }
    void setCurrent(int current);
    QString currentTitle() const;
    QString currentText() const;
    QString accessibleName() const;

    // Keyboard: Left/Right one month (from none: the latest), Home and End
    // the first and the last. Answers whether the key was one of these.
    Q_INVOKABLE bool key(int key);

Q_SIGNALS:
    void seriesChanged();
    void currentChanged();

protected:
    void recompute() override;

private:
    std::function<QDate()> m_today;
    MonthlyProgress m_series;
    int m_current = -1;
};

} // namespace kivelle
