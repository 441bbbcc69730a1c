#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>

namespace kivelle {

// The program-wide transient notices at the bottom of the window: shown one
// at a time in the order requested, each after the one before it is gone.
// A notice with a time disappears after it; a notice with an action stays
// until the user acts or dismisses it.
class NoticeQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell owns the notice queue")
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY currentChanged)
    // Grows by one for every notice put on screen, so a view can tell two
    // notices with the same text apart.
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

public:
    struct Notice {
        QString text;
        int durationMs = 4000; // ignored when there is an action
        QString actionText;
        std::function<void()> action;
    };

    explicit NoticeQueue(QObject* parent = nullptr);

    bool showing() const { return m_showing; }
    QString text() const { return m_current.text; }
    QString actionText() const { return m_current.actionText; }
    int serial() const { return m_serial; }
    int pending() const { return int(m_queue.size()); }

    // Queues a notice behind those requested before it.
    void show(Notice notice);
    Q_INVOKABLE void show(const QString& text, int durationMs = 4000);
    // Hides the notice on screen at once, then queues this one.
    void replace(Notice notice);

    // Runs the action of the notice on screen, then hides it.
    Q_INVOKABLE void act();
    // Hides the notice on screen; the next one follows.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void currentChanged();

private:
    void next();

    std::deque<Notice> m_queue;
    Notice m_current;
    bool m_showing = false;
    int m_serial = 0;
    QTimer m_timer;
};

} // namespace kivelle
