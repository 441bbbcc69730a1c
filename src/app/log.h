#pragma once

#include <QLoggingCategory>

// The one debug log of the program; it goes to stderr. Never log a secret.
Q_DECLARE_LOGGING_CATEGORY(lcKivelle)

namespace kivelle {

// Sends every log line of the process (ours and Qt's) to stderr as UTF-8, in
// Qt's message format, whatever the system's code page and whether or not a
// console is attached. Call once, first thing in main().
void installLog();

// One log line as installLog() writes it: the formatted message in UTF-8 and
// a line feed.
QByteArray logLine(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace kivelle
