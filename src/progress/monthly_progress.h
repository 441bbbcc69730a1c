#pragma once

#include "catalog/catalog.h"
#include "progress/progress.h"

#include <QDate>
#include <QList>

namespace kivelle {

// What was reached in one calendar month (local time).
struct MonthCounts {
    QDate month; // the first day of the month
    int goals = 0; // goals marked in the month
    int cards = 0; // cards marked as owned in the month
    int goalsSoFar = 0; // goals marked up to the end of the month, earlier months included

    friend bool operator==(const MonthCounts&, const MonthCounts&) = default;
};

// Progress over time: the last months up to the current one, oldest first,
// every month present even when nothing happened in it. Only goals of the
// catalog's stories and cards of its decks count, as in the overview. A mark
// or card whose time could not be read carries 1 January 2000, 00:00 local
// time: it is counted as undated, never in a month. Marks after the current
// month (a clock set wrong) count nowhere.
struct MonthlyProgress {
    QList<MonthCounts> months;
    int undatedGoals = 0;
    int undatedCards = 0;

    int undated() const { return undatedGoals + undatedCards; }
    friend bool operator==(const MonthlyProgress&, const MonthlyProgress&) = default;
};

inline constexpr int kProgressMonths = 24;

// The `count` months that end with the month of `today`.
MonthlyProgress monthlyProgress(
    const Catalog& catalog, const Progress& progress, const QDate& today, int count = kProgressMonths);

// Whether `time` is the one that stands for an unreadable time.
bool isUndatedTime(const Timestamp& time);

// The local calendar date of a stored time: its own fields for a local time,
// converted for a UTC one.
QDate localDate(const Timestamp& time);

} // namespace kivelle
