#pragma once

namespace kivelle {

// When a page's view model recomputes: at once while the page is shown, and,
// for whatever changed while it was out of sight, once when it is shown again.
class ShownRefresh {
public:
    bool active() const { return m_active; }

    // Answers whether the page's state changed.
    bool setActive(bool active)
    {
        if (m_active == active)
            return false;
        m_active = active;
        return true;
    }

    // An input changed: answers whether to recompute now; otherwise the
    // change waits for the page to be shown.
    bool changed()
    {
        m_waiting = !m_active;
        return m_active;
    }

    // Answers whether a change waits and the page is shown, and clears it.
    bool takeWaiting()
    {
        const bool take = m_active && m_waiting;
        if (take)
            m_waiting = false;
        return take;
    }

private:
    bool m_active = true;
    bool m_waiting = false;
};

} // namespace kivelle
