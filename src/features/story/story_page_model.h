#pragma once

#include "catalog/catalog_repository.h"
#include "features/story/keyed_list_model.h"
#include "progress/progress_store.h"
#include "ui/notice_queue.h"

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

// The story page's state, computed afresh from the catalog and the progress
// whenever either changes, and every edit the page makes. The page sets
// `repo`, `progress` and `storyId`; everything else is read.
//
// Lists (KeyedListModel, rows keyed by their first role):
// - goals: goalId, name, kind (the goal's kind), marked (bool), tooltip.
// - achievements: goalId, label (name or "Ачивка N"), icon (catalog media
//   name or empty), marked, tooltip.
// - romanceGroups: groupKey, caption ("Линия: …" or empty), lines (a
//   KeyedListModel: goalId, name, letter (first grapheme, upper case),
//   tooltip, badge ("×N" or empty), portrait (media name or empty), marked).
// - slots: slotId, title, note, statusIndex (0 planned, 1 playing,
//   2 finished), episode (integer), episodeText ("—" for 0), canDecrease
//   (bool), pathRows (per choice axis in catalog order, a list of pills
//   { axis, option, label, selected, tooltip }), romancePills (per romance line
//   in catalog order { line, label, selected, tooltip }).
class StoryPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY inputChanged)
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY inputChanged)
    Q_PROPERTY(QString storyId READ storyId WRITE setStoryId NOTIFY inputChanged)
    // The story is in the current catalog.
    Q_PROPERTY(bool found READ found NOTIFY foundChanged)
    // Grows with every recomputation: a view that must look again after any
    // change of the store listens to it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The header: title, number, logo, chips [{ text, tone: "" | "rose" |
    // "gold" }], websiteNote, writers, favorite, favoriteTooltip, guidesUrl,
    // ratio, percent, doneText.
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY heroChanged)
    // The panels: goalsHint, achievementsCount (empty without achievements),
    // achievementsEmpty (empty with achievements), hasRomance, romanceHeading,
    // hasPaths, hasSlots.
    Q_PROPERTY(QVariantMap panels READ panels NOTIFY panelsChanged)
    // Every fixed text of the page, by name.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // The status selector's segments in status order.
    Q_PROPERTY(QStringList statusLabels READ statusLabels CONSTANT)
    // How long a focused tile shows its frame, and how long after a keystroke
    // the user still counts as typing (milliseconds).
    Q_PROPERTY(int highlightMs READ highlightMs CONSTANT)
    Q_PROPERTY(int typingMs READ typingMs CONSTANT)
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

    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    ProgressStore* progress() const { return m_progress; }
    void setProgress(ProgressStore* progress);
    QString storyId() const { return m_storyId; }
    void setStoryId(const QString& id);

    bool found() const { return m_found; }
    int revision() const { return m_revision; }
    QVariantMap hero() const { return m_hero; }
    QVariantMap panels() const { return m_panels; }
    QVariantMap texts() const;
    QStringList statusLabels() const;
    int highlightMs() const { return kHighlightMs; }
    int typingMs() const { return kTypingMs; }
    KeyedListModel* goals() const { return m_goals; }
    KeyedListModel* achievements() const { return m_achievements; }
    KeyedListModel* romanceGroups() const { return m_romanceGroups; }
    KeyedListModel* slots() const { return m_slots; }

    // For tests: the catalog to read instead of the repository's.
    void setCatalog(std::shared_ptr<const Catalog> catalog);

    // Edits; each does nothing when the story is not in the catalog.
    Q_INVOKABLE void touch();
    Q_INVOKABLE void toggleGoal(const QString& goalId);
    Q_INVOKABLE void toggleFavorite();
    // The story menu's two rows: the edit, then a notice offering its undo.
    Q_INVOKABLE void markAll(kivelle::NoticeQueue* notices);
    Q_INVOKABLE void clearAll(kivelle::NoticeQueue* notices);
    // The slot menu of a goal: rows { kind: "header" | "item" | "divider",
    // text, value }, and the choice of a row by its value.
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
    static QString websiteDomain(const QString& fallbackLink);
    static QString guidesUrl(const CatalogSource& source, const QString& communityUrl);
    static QString writersText(const QStringList& writers);
    static QList<QList<const Romance*>> romanceGroupsOf(const Story& story);
    static QString pillTooltip(const QString& label);

Q_SIGNALS:
    void inputChanged();
    void foundChanged();
    void revisionChanged();
    void heroChanged();
    void panelsChanged();

private:
    std::shared_ptr<const Catalog> catalog() const;
    const Story* story() const;
    const StoryProgress* storyProgress() const;
    void refresh();
    void showUndo(NoticeQueue* notices, const QString& text, int mark);
    void editSlot(const QString& slotId, const QString& label, const std::function<void(Slot&)>& change,
        bool undoable = true);
    QString goalTooltip(const QString& label, const QString& goalId, const StoryProgress* progress) const;

    QPointer<CatalogRepository> m_repo;
    QPointer<ProgressStore> m_progress;
    QString m_storyId;
    std::shared_ptr<const Catalog> m_testCatalog;
    // The catalog the page shows; kept so that `story()` stays valid.
    std::shared_ptr<const Catalog> m_catalog;
    bool m_found = false;
    int m_revision = 0;
    QVariantMap m_hero;
    QVariantMap m_panels;
    KeyedListModel* m_goals;
    KeyedListModel* m_achievements;
    KeyedListModel* m_romanceGroups;
    KeyedListModel* m_slots;
    QHash<QString, KeyedListModel*> m_groupLines;
};

} // namespace kivelle
