#pragma once

#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/keyed_list_model.h"
#include "ui/notice_queue.h"
#include "ui/screen_model.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace kivelle {

struct Story;
struct StoryProgress;

// A chip of the header; tone "" | "rose" | "gold".
struct StoryChip {
    Q_GADGET
    QML_VALUE_TYPE(storyChip)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString tone MEMBER tone)
public:
    QString text;
    QString tone;
    bool operator==(const StoryChip&) const = default;
};

// The header of the page.
struct StoryHero {
    Q_GADGET
    QML_VALUE_TYPE(storyHero)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int number MEMBER number)
    Q_PROPERTY(QString logo MEMBER logo)
    // StoryChips.
    Q_PROPERTY(QVariantList chips MEMBER chips)
    Q_PROPERTY(QString websiteNote MEMBER websiteNote)
    Q_PROPERTY(QString writers MEMBER writers)
    Q_PROPERTY(bool favorite MEMBER favorite)
    Q_PROPERTY(QString favoriteTooltip MEMBER favoriteTooltip)
    Q_PROPERTY(QString guidesUrl MEMBER guidesUrl)
    Q_PROPERTY(qreal ratio MEMBER ratio)
    Q_PROPERTY(QString percent MEMBER percent)
    Q_PROPERTY(QString doneText MEMBER doneText)
public:
    QString title;
    int number = 0;
    QString logo;
    QVariantList chips;
    QString websiteNote;
    QString writers;
    bool favorite = false;
    QString favoriteTooltip;
    QString guidesUrl;
    qreal ratio = 0;
    QString percent;
    QString doneText;
    bool operator==(const StoryHero&) const = default;
};

// What the panels show besides their lists.
struct StoryPanels {
    Q_GADGET
    QML_VALUE_TYPE(storyPanels)
    Q_PROPERTY(QString goalsHint MEMBER goalsHint)
    // Empty without achievements.
    Q_PROPERTY(QString achievementsCount MEMBER achievementsCount)
    // Empty with achievements.
    Q_PROPERTY(QString achievementsEmpty MEMBER achievementsEmpty)
    Q_PROPERTY(bool hasRomance MEMBER hasRomance)
    Q_PROPERTY(QString romanceHeading MEMBER romanceHeading)
    Q_PROPERTY(bool hasPaths MEMBER hasPaths)
    Q_PROPERTY(bool hasSlots MEMBER hasSlots)
public:
    QString goalsHint;
    QString achievementsCount;
    QString achievementsEmpty;
    bool hasRomance = false;
    QString romanceHeading;
    bool hasPaths = false;
    bool hasSlots = false;
    bool operator==(const StoryPanels&) const = default;
};

// The page's fixed texts.
struct StoryTexts {
    Q_GADGET
    QML_VALUE_TYPE(storyTexts)
    Q_PROPERTY(QString missing MEMBER missing CONSTANT)
    Q_PROPERTY(QString toStories MEMBER toStories CONSTANT)
    Q_PROPERTY(QString allStories MEMBER allStories CONSTANT)
    Q_PROPERTY(QString guides MEMBER guides CONSTANT)
    Q_PROPERTY(QString more MEMBER more CONSTANT)
    Q_PROPERTY(QString markAll MEMBER markAll CONSTANT)
    Q_PROPERTY(QString clearAll MEMBER clearAll CONSTANT)
    Q_PROPERTY(QString goalsCaption MEMBER goalsCaption CONSTANT)
    Q_PROPERTY(QString goalsTitle MEMBER goalsTitle CONSTANT)
    Q_PROPERTY(QString achievementsTitle MEMBER achievementsTitle CONSTANT)
    Q_PROPERTY(QString romanceCaption MEMBER romanceCaption CONSTANT)
    Q_PROPERTY(QString romanceTitle MEMBER romanceTitle CONSTANT)
    Q_PROPERTY(QString slotsCaption MEMBER slotsCaption CONSTANT)
    Q_PROPERTY(QString slotsTitle MEMBER slotsTitle CONSTANT)
    Q_PROPERTY(QString newSlot MEMBER newSlot CONSTANT)
    Q_PROPERTY(QString noSlots MEMBER noSlots CONSTANT)
    Q_PROPERTY(QString slotTitleHint MEMBER slotTitleHint CONSTANT)
    Q_PROPERTY(QString deleteSlot MEMBER deleteSlot CONSTANT)
    Q_PROPERTY(QString episode MEMBER episode CONSTANT)
    Q_PROPERTY(QString previousEpisode MEMBER previousEpisode CONSTANT)
    Q_PROPERTY(QString nextEpisode MEMBER nextEpisode CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString slotRomance MEMBER slotRomance CONSTANT)
    Q_PROPERTY(QString noteHint MEMBER noteHint CONSTANT)
public:
    QString missing = QStringLiteral("Этой истории нет в текущем каталоге");
    QString toStories = QStringLiteral("К историям");
    QString allStories = QStringLiteral("Все истории");
    QString guides = QStringLiteral("Гайды у ardvene");
    QString more = QStringLiteral("Ещё");
    QString markAll = QStringLiteral("Отметить все цели");
    QString clearAll = QStringLiteral("Снять все отметки");
    QString goalsCaption = QStringLiteral("коллекция");
    QString goalsTitle = QStringLiteral("Цели истории");
    QString achievementsTitle = QStringLiteral("Сюжетные ачивки");
    QString romanceCaption = QStringLiteral("сердца");
    QString romanceTitle = QStringLiteral("Любовные линии на 100%");
    QString slotsCaption = QStringLiteral("слоты");
    QString slotsTitle = QStringLiteral("Прохождения");
    QString newSlot = QStringLiteral("Новое прохождение");
    QString noSlots = QStringLiteral("Добавьте прохождение, чтобы записывать серию, выбранный путь, ЛЛ на "
                                     "100% и заметки по каждому слоту.");
    QString slotTitleHint = QStringLiteral("Название слота");
    QString deleteSlot = QStringLiteral("Удалить прохождение");
    QString episode = QStringLiteral("серия");
    QString previousEpisode = QStringLiteral("Предыдущая серия");
    QString nextEpisode = QStringLiteral("Следующая серия");
    QString path = QStringLiteral("Путь");
    QString slotRomance = QStringLiteral("ЛЛ на 100% в этом слоте");
    QString noteHint = QStringLiteral("Заметки: выборы, что не забыть, где остановились…");
};

// A row of the goals list.
struct GoalRow {
    Q_GADGET
    Q_PROPERTY(QString goalId MEMBER goalId)
    Q_PROPERTY(QString name MEMBER name)
    // The goal's kind.
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(bool marked MEMBER marked)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
public:
    QString goalId;
    QString name;
    QString kind;
    bool marked = false;
    QString tooltip;
};

// A row of the achievements list.
struct AchievementRow {
    Q_GADGET
    Q_PROPERTY(QString goalId MEMBER goalId)
    // The name, or "Ачивка N".
    Q_PROPERTY(QString label MEMBER label)
    // The catalog media name, or empty.
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(bool marked MEMBER marked)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
public:
    QString goalId;
    QString label;
    QString icon;
    bool marked = false;
    QString tooltip;
};

// A romance group: its lines in a KeyedListModel of RomanceLineRows.
struct RomanceGroupRow {
    Q_GADGET
    Q_PROPERTY(QString groupKey MEMBER groupKey)
    // "Линия: …" or empty.
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QObject* lines MEMBER lines)
public:
    QString groupKey;
    QString caption;
    QObject* lines = nullptr;
};

struct RomanceLineRow {
    Q_GADGET
    Q_PROPERTY(QString goalId MEMBER goalId)
    Q_PROPERTY(QString name MEMBER name)
    // The first grapheme of the name, in upper case.
    Q_PROPERTY(QString letter MEMBER letter)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
    // "×N", or empty.
    Q_PROPERTY(QString badge MEMBER badge)
    // The media name, or empty.
    Q_PROPERTY(QString portrait MEMBER portrait)
    Q_PROPERTY(bool marked MEMBER marked)
public:
    QString goalId;
    QString name;
    QString letter;
    QString tooltip;
    QString badge;
    QString portrait;
    bool marked = false;
};

// A pill of a slot's path row.
struct PathPill {
    Q_GADGET
    QML_VALUE_TYPE(pathPill)
    Q_PROPERTY(QString axis MEMBER axis)
    Q_PROPERTY(QString option MEMBER option)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
public:
    QString axis;
    QString option;
    QString label;
    bool selected = false;
    QString tooltip;
    bool operator==(const PathPill&) const = default;
};

// A pill of a slot's romance row.
struct RomancePill {
    Q_GADGET
    QML_VALUE_TYPE(romancePill)
    Q_PROPERTY(QString line MEMBER line)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
public:
    QString line;
    QString label;
    bool selected = false;
    QString tooltip;
    bool operator==(const RomancePill&) const = default;
};

// A row of a goal's slot menu; kind "header" | "item" | "divider".
struct SlotMenuRow {
    Q_GADGET
    QML_VALUE_TYPE(slotMenuRow)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString value MEMBER value)
public:
    QString kind;
    QString text;
    QString value;
};

// A row of the playthroughs.
struct SlotRow {
    Q_GADGET
    Q_PROPERTY(QString slotId MEMBER slotId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString note MEMBER note)
    // 0 planned, 1 playing, 2 finished.
    Q_PROPERTY(int statusIndex MEMBER statusIndex)
    Q_PROPERTY(qint64 episode MEMBER episode)
    // "—" for 0.
    Q_PROPERTY(QString episodeText MEMBER episodeText)
    Q_PROPERTY(bool canDecrease MEMBER canDecrease)
    // Per choice axis in catalog order, a list of PathPills.
    Q_PROPERTY(QVariantList pathRows MEMBER pathRows)
    // Per romance line in catalog order, a RomancePill.
    Q_PROPERTY(QVariantList romancePills MEMBER romancePills)
public:
    QString slotId;
    QString title;
    QString note;
    int statusIndex = 1;
    qint64 episode = 0;
    QString episodeText;
    bool canDecrease = false;
    QVariantList pathRows;
    QVariantList romancePills;
};

// The story page's state, computed afresh from the catalog and the progress
// whenever either changes, and every edit the page makes. The page sets
// `repo`, `progress` and `storyId`; everything else is read. Lists are
// KeyedListModels of the row records above.
class StoryPageModel : public kivelle::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString storyId READ storyId WRITE setStoryId NOTIFY storyIdChanged)
    // The story is in the current catalog.
    Q_PROPERTY(bool found READ found NOTIFY foundChanged)
    Q_PROPERTY(kivelle::StoryHero hero READ hero NOTIFY heroChanged)
    Q_PROPERTY(kivelle::StoryPanels panels READ panels NOTIFY panelsChanged)
    Q_PROPERTY(kivelle::StoryTexts texts READ texts CONSTANT)
    // The status selector's segments in status order.
    Q_PROPERTY(QStringList statusLabels READ statusLabels CONSTANT)
    // How long a focused tile shows its frame, and how long after a keystroke
    // the user still counts as typing (milliseconds).
    Q_PROPERTY(int highlightMs READ highlightMs CONSTANT)
    Q_PROPERTY(int typingMs READ typingMs CONSTANT)
    // GoalRows, AchievementRows, RomanceGroupRows, SlotRows.
    Q_PROPERTY(kivelle::KeyedListModel* goals READ goals CONSTANT)
    Q_PROPERTY(kivelle::KeyedListModel* achievements READ achievements CONSTANT)
    Q_PROPERTY(kivelle::KeyedListModel* romanceGroups READ romanceGroups CONSTANT)
    Q_PROPERTY(kivelle::KeyedListModel* slots READ slots CONSTANT)

public:
    static constexpr int kCardGap = 16;
    static constexpr int kTooltipLabelLength = 29;
    static constexpr int kHighlightMs = 1600;
    static constexpr int kTypingMs = 700;

    explicit StoryPageModel(QObject* parent = nullptr);
    ~StoryPageModel() override;

    QString storyId() const { return m_storyId; }
    void setStoryId(const QString& id);

    bool found() const { return m_found; }
    StoryHero hero() const { return m_hero; }
    StoryPanels panels() const { return m_panels; }
    static StoryTexts texts() { return {}; }
    QStringList statusLabels() const;
    int highlightMs() const { return kHighlightMs; }
    int typingMs() const { return kTypingMs; }
    KeyedListModel* goals() const { return m_goals; }
    KeyedListModel* achievements() const { return m_achievements; }
    KeyedListModel* romanceGroups() const { return m_romanceGroups; }
    KeyedListModel* slots() const { return m_slots; }

    // Edits; each does nothing when the story is not in the catalog.
    Q_INVOKABLE void touch();
    Q_INVOKABLE void toggleGoal(const QString& goalId);
    Q_INVOKABLE void toggleFavorite();
    // The story menu's two rows: the edit, then a notice offering its undo.
    Q_INVOKABLE void markAll(kivelle::NoticeQueue* notices);
    Q_INVOKABLE void clearAll(kivelle::NoticeQueue* notices);
    // The slot menu of a goal (SlotMenuRows), and the choice of a row by its
    // value.
    Q_INVOKABLE QVariantList slotMenu(const QString& goalId) const;
    Q_INVOKABLE void chooseSlot(const QString& goalId, const QString& value);

    Q_INVOKABLE void addSlot();
    Q_INVOKABLE void setSlotStatus(const QString& slotId, int statusIndex);
    Q_INVOKABLE void setSlotEpisode(const QString& slotId, int episode);
    Q_INVOKABLE void togglePath(const QString& slotId, const QString& axis, const QString& option);
    Q_INVOKABLE void toggleSlotRomance(const QString& slotId, const QString& lineId);
    // Typing: applied at once and silently (no undo entry).
    Q_INVOKABLE void typeTitle(const QString& slotId, const QString& text);
    Q_INVOKABLE void typeNote(const QString& slotId, const QString& text);
    // Removes the slot and offers its undo in a notice.
    Q_INVOKABLE void removeSlot(const QString& slotId, kivelle::NoticeQueue* notices);

    // Opens the guides link in the browser; the outcome is ignored.
    Q_INVOKABLE void openGuides() const;

    // The layout rules of the page.
    Q_INVOKABLE static int columns(qreal width);
    Q_INVOKABLE static qreal cardWidth(qreal width);
    // A scroll offset kept between 0 and the largest offset.
    Q_INVOKABLE static qreal clampScroll(qreal offset, qreal contentHeight, qreal viewHeight);
    // The offset that puts a panel's top at a tenth of the viewport.
    Q_INVOKABLE static qreal focusScroll(qreal panelTop, qreal contentHeight, qreal viewHeight);
    // Which panel a focus id brings into view: "romance" or "goals".
    Q_INVOKABLE static QString focusAnchor(const QString& focusId);
    // KIVELLE_DEBUG_SCROLL as a number, or undefined.
    Q_INVOKABLE static QVariant debugScroll();

    // Texts and rules, public for tests.
    static QString dateText(const Timestamp& time);
    static QString firstLetter(const QString& name);
    static QString guidesUrl(const CatalogSource& source, const QString& communityUrl);
    static QString writersText(const QStringList& writers);
    static QList<QList<const Romance*>> romanceGroupsOf(const Story& story);
    static QString pillTooltip(const QString& label);

Q_SIGNALS:
    void storyIdChanged();
    void foundChanged();
    void heroChanged();
    void panelsChanged();

protected:
    void recompute() override;

private:
    const Story* story() const;
    const StoryProgress* storyProgress() const;
    // The pieces of the page, from the story and its progress (which may be
    // null).
    StoryHero heroOf(const Story& story, const StoryProgress* progress) const;
    StoryPanels panelsOf(const Story& story, const StoryProgress* progress) const;
    QList<GoalRow> goalRowsOf(const Story& story, const StoryProgress* progress) const;
    QList<AchievementRow> achievementRowsOf(const Story& story, const StoryProgress* progress) const;
    QList<RomanceGroupRow> romanceGroupRowsOf(const Story& story, const StoryProgress* progress);
    static QList<SlotRow> slotRowsOf(const Story& story, const StoryProgress* progress);
    void showUndo(NoticeQueue* notices, const QString& text, int mark);
    void editSlot(const QString& slotId, const QString& label, const std::function<void(Slot&)>& change,
        bool undoable = true);
    QString goalTooltip(const QString& label, const QString& goalId, const StoryProgress* progress) const;

    QString m_storyId;
    // The catalog the page shows; kept so that `story()` stays valid.
    std::shared_ptr<const Catalog> m_catalog;
    bool m_found = false;
    StoryHero m_hero;
    StoryPanels m_panels;
    KeyedListModel* m_goals;
    KeyedListModel* m_achievements;
    KeyedListModel* m_romanceGroups;
    KeyedListModel* m_slots;
    QHash<QString, KeyedListModel*> m_groupLines;
};

} // namespace kivelle
