#include "ui/notice_queue.h"

#include "app/log.h"

namespace kivelle {

NoticeQueue::NoticeQueue(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&NoticeQueue::dismiss));
}

void NoticeQueue::show(Notice notice)
{
    m_queue.push_back(std::move(notice));
    if (waitsForUser())
        dismiss();
    else if (!m_showing)
        next();
}

void NoticeQueue::show(const QString& text, int durationMs)
{
    show(Notice { text, durationMs, {}, {} });
}

void NoticeQueue::replace(Notice notice)
{
    m_queue.push_front(std::move(notice));
    if (m_showing)
        dismiss();
    else
        next();
}

void NoticeQueue::act()
{
    if (!m_showing)
        return;
    // The action may request notices of its own; they come after this one.
    auto action = std::move(m_current.action);
    // The action was moved out first because dismiss() overwrites m_current.
    dismiss();
    if (action)
        action();
}

void NoticeQueue::dismiss()
{
    if (!m_showing)
        return;
    // A notice with action text does not restart the timer, so time left from this one would
    // otherwise hide it early.
    m_timer.stop();
    m_showing = false;
    m_current = {};
    if (m_queue.empty())
        Q_EMIT currentChanged();
    else
        next();
}

void NoticeQueue::act(int serial)
{
    if (m_showing && serial == m_serial)
        act();
}

void NoticeQueue::dismiss(int serial)
{
    if (m_showing && serial == m_serial)
        dismiss();
}

void NoticeQueue::next()
{
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_showing = true;
    ++m_serial;
    startTimer();
    qCDebug(lcKivelle).noquote() << "notice:" << m_current.text;
    Q_EMIT currentChanged();
}

// A notice with a time goes after it; one with an action stays, unless
// notices already wait behind it: then it stays its time too.
void NoticeQueue::startTimer()
{
    if (m_current.actionText.isEmpty())
        m_timer.start(m_current.durationMs);
    else if (!m_queue.empty())
        m_timer.start(m_current.durationMs > 0 ? m_current.durationMs : kDefaultMs);
}

} // namespace kivelle
