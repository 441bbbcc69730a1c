#pragma once

#include <QStringList>
#include <QtGlobal>

#include <cstring>

namespace kivelle::test {

// Collects the lines of the program's debug log (category "kivelle") from
// install() until it is destroyed; other messages pass on to the previous
// handler. Install it in initTestCase: QTest sets its own handler before that.
class LogCapture {
public:
    LogCapture() = default;
    ~LogCapture()
    {
        if (s_lines == &m_lines) {
            qInstallMessageHandler(s_previous);
            s_lines = nullptr;
        }
    }
    void install()
    {
        s_lines = &m_lines;
        s_previous = qInstallMessageHandler(handle);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList& lines() { return m_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_lines && context.category && std::strcmp(context.category, "kivelle") == 0)
            s_lines->append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    QStringList m_lines;
    static inline QStringList* s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace kivelle::test
