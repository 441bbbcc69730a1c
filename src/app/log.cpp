#include "app/log.h"

#include <cstdio>

Q_LOGGING_CATEGORY(lcKivelle, "kivelle", QtDebugMsg)

namespace kivelle {

namespace {

void writeLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // One write per line, so that lines of several threads never interleave.
    const QByteArray line = logLine(type, context, message);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QByteArray logLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line = qFormatLogMessage(type, context, message).toUtf8();
    line.append('\n');
    return line;
}

void installLog()
{
    qInstallMessageHandler(writeLine);
}

} // namespace kivelle
