#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// Where the user is: one of the four sections and, over it, at most one
// detail page (a story, or a deck). There is no history: back() closes the
// open detail page and nothing more. Every change emits changed() once.
class NavController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell owns the navigation controller")
    Q_PROPERTY(Section section READ section NOTIFY changed)
    Q_PROPERTY(QString storyId READ storyId NOTIFY changed)
    Q_PROPERTY(QString deckId READ deckId NOTIFY changed)
    Q_PROPERTY(QString focus READ focus NOTIFY changed)
    Q_PROPERTY(bool detailOpen READ detailOpen NOTIFY changed)
    // "story/<id>", "deck/<id>" or "none": which detail page is shown.
    Q_PROPERTY(QString detailKey READ detailKey NOTIFY changed)

public:
    enum class Section { Stories, Decks, Stats, Settings };
    Q_ENUM(Section)

    explicit NavController(QObject* parent = nullptr);

    Section section() const { return m_section; }
    QString storyId() const { return m_storyId; }
    QString deckId() const { return m_deckId; }
    QString focus() const { return m_focus; }
    bool detailOpen() const { return !m_storyId.isEmpty() || !m_deckId.isEmpty(); }
    QString detailKey() const;

    // "Section.stories" and the like.
    static QString sectionText(Section section);
    // The section's title, as the sidebar and the section's page show it.
    Q_INVOKABLE static QString title(kivelle::NavController::Section section);

    Q_INVOKABLE void go(kivelle::NavController::Section section);
    Q_INVOKABLE void openStory(const QString& id, const QString& focus = {});
    Q_INVOKABLE void openDeck(const QString& id);
    Q_INVOKABLE bool back();

Q_SIGNALS:
    void changed();

private:
    Section m_section = Section::Stories;
    QString m_storyId;
    QString m_deckId;
    QString m_focus;
};

} // namespace kivelle
