#pragma once

#include "catalog/catalog.h"
#include "progress/progress.h"

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace kivelle {

// The progress as a table for spreadsheet programs: UTF-8 with a byte-order
// mark (so that spreadsheet programs on Windows read it as UTF-8), lines
// ended by CR LF, a header row, then one row per mark of a catalog story (in
// catalog order: special goals, achievements, romance lines) and one row per
// owned card of a catalog deck (in catalog order). Columns:
//   "№ истории"       the story's number; empty for a card
//   "История / колода" the story's title, or "Колода <number>"
//   "Вид"             "особая цель", "ачивка", "ЛЛ" or "карта"
//   "Название"        the goal's name ("Ачивка <index>" for an achievement
//                     without one), or "Карта <index>"
//   "Когда"           local date and time, "yyyy-MM-ddTHH:mm:ss"; empty when
//                     the time could not be read
//   "Прохождение"     the title of the playthrough the mark names ("Без
//                     названия" for an untitled one); empty for none
QByteArray progressCsv(const Catalog& catalog, const Progress& progress, QChar separator);

// The list separator of a locale. Qt gives no list separator of its own;
// where the decimal separator is a comma (Russian and most of Europe),
// spreadsheet programs separate with ";", elsewhere with ",".
QChar csvSeparator(const QLocale& locale);

// One field: a text that a spreadsheet would run as a formula (it starts with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading "'"; then,
// when it holds the separator, a quote, CR or LF, it is quoted, quotes
// doubled (RFC 4180).
QString csvField(const QString& text, QChar separator);

// "kivelle-YYYY-MM-DD.csv", the suggested name of a table made on `date`.
QString csvFileName(const QDate& date);

} // namespace kivelle
