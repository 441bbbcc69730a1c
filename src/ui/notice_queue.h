#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>

namespace kivelle {

// The program-wide transient notices at the bottom of the window, one at a
// time. Notices wait their turn in the order requested, each until the one
// before it is gone. A notice with a time disappears after it. A notice with
// an action stays until the user acts on it or dismisses it, but it never
// holds a later notice back: a notice requested while it is on screen takes
// its place at once, and one that was already waiting when it came on screen
// follows it after its time. Its edit stays undoable from the keyboard.
class NoticeQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell owns the notice queue")
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY currentChanged)
    // Grows by one for every notice put on screen, so a view can tell two
    // notices with the same text apart, and name the one it acts on.
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

public:
    static constexpr int kDefaultMs = 4000;

    struct Notice {
        QString text;
        // With an action: only while later notices wait (0: the default).
        int durationMs = kDefaultMs;
        QString actionText;
        std::function<void()> action;
    };

    explicit NoticeQueue(QObject* parent = nullptr);

    bool showing() const { return m_showing; }
    QString text() const { return m_current.text; }
    QString actionText() const { return m_current.actionText; }
    int serial() const { return m_serial; }
    int pending() const { return int(m_queue.size()); }

    // Queues a notice behind those requested before it; a notice with an
    // action on screen gives way to it at once.
    void show(Notice notice);
    Q_INVOKABLE void show(const QString& text, int durationMs = kDefaultMs);
    // Hides the notice on screen and shows this one at once, ahead of those
    // waiting.
    void replace(Notice notice);

    // Runs the action of the notice on screen, then hides it.
    Q_INVOKABLE void act();
    // Hides the notice on screen; the next one follows.
    Q_INVOKABLE void dismiss();
    // The same for the notice with this serial: a request meant for a notice
    // that is no longer on screen does nothing.
    Q_INVOKABLE void act(int serial);
    Q_INVOKABLE void dismiss(int serial);

Q_SIGNALS:
    void currentChanged();

private:
    void next();
    void startTimer();
    bool waitsForUser() const { return m_showing && !m_current.actionText.isEmpty(); }

    std::deque<Notice> m_queue;
    Notice m_current;
    bool m_showing = false;
    int m_serial = 0;
    QTimer m_timer;
};

} // namespace kivelle
