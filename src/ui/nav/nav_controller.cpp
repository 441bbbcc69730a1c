/*
 * Keeps the section, the open story and deck ids and the story's focus, where an empty id means
 * closed. The navigation methods update all their fields before emitting changed(), so listeners
 * see a consistent state.
 */
#include "ui/nav/nav_controller.h"

#include <QMetaEnum>

namespace kivelle {

NavController::NavController(QObject* parent)
    : QObject(parent)
{ }

QString NavController::detailKey() const
{
    // Both ids can be set at once; the story is tested first because it lies over the deck, the
    // same order back() closes them in.
    if (!m_storyId.isEmpty())
        return QStringLiteral("story/") + m_storyId;
    if (!m_deckId.isEmpty())
        return QStringLiteral("deck/") + m_deckId;
    return QStringLiteral("none");
}

QString NavController::sectionText(Section section)
{
    QString name = QString::fromLatin1(QMetaEnum::fromType<Section>().valueToKey(int(section)));
    // Section::Stories becomes "Section.stories". The value must be a declared enumerator: for
    // another one the key is null and there is no first letter to change.
    name[0] = name[0].toLower();
    return QStringLiteral("Section.") + name;
}

QString NavController::title(Section section)
{
    switch (section) {
    case Section::Stories:
        return QStringLiteral("Истории");
    case Section::Decks:
        return QStringLiteral("Колоды");
    case Section::Stats:
        return QStringLiteral("Статистика");
    case Section::Settings:
        return QStringLiteral("Настройки");
    }
    return {};
}

void NavController::go(Section section)
{
    m_section = section;
    m_storyId.clear();
    m_deckId.clear();
    m_focus.clear();
    Q_EMIT changed();
}

void NavController::openStory(const QString& id, const QString& focus)
{
    // m_deckId is left alone: with deck "d1" open, opening story "s1" gives "story/s1", and back()
    // then gives "deck/d1".
    m_section = Section::Stories;
    m_storyId = id;
    m_focus = focus;
    Q_EMIT changed();
}

void NavController::openDeck(const QString& id)
{
    // A story open above stays open; the deck shows once the story is closed.
    m_section = Section::Decks;
    m_deckId = id;
    Q_EMIT changed();
}

bool NavController::back()
{
    if (!m_storyId.isEmpty()) {
        m_storyId.clear();
        m_focus.clear();
    } else if (!m_deckId.isEmpty()) {
        m_deckId.clear();
    } else {
        // Nothing was open, so no signal is sent and the caller learns that the request was not
        // used.
        return false;
    }
    Q_EMIT changed();
    return true;
}

} // namespace kivelle
