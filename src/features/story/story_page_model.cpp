/*
 * Builds what a story page displays from one catalog entry and the user's progress on it, and
 * turns the page's actions into edits of the progress store. recompute() takes the current
 * catalog, finds the story and its progress, and hands both to builder methods. Their row records
 * go into keyed list models, while the header and panel records are compared with the stored ones
 * so that a signal goes out only on a difference. The edit methods leave these records alone: they
 * check that story and store exist, then call the store, and the display follows with the next
 * recompute(). Story pointers lead into the catalog that m_catalog holds, so they must not be kept
 * across a recompute().
 */
#include "features/story/story_page_model.h"

#include "catalog/catalog.h"
#include "progress/stats.h"
#include "ui/rewatch.h"
#include "updates/build_settings.h"

#include <QDesktopServices>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kivelle {

namespace {

// Marks menu values that carry a slot id, so that no id can be mistaken for "new", "on" or "off".
// slotMenu() adds the prefix and chooseSlot() strips it.
const QString kSlotPrefix = QStringLiteral("slot:");

// The reverse of statusIndex(). Any index other than 0 and 2 counts as playing, so a caller has to
// check the range itself, as setSlotStatus() does.
QString statusName(int index)
{
    switch (index) {
    case 0:
        return slotStatusName(SlotStatus::planned);
    case 2:
        return slotStatusName(SlotStatus::finished);
    default:
        return slotStatusName(SlotStatus::playing);
    }
}

// The numbers are positions in statusLabels(); this mapping, statusName(), setSlotStatus() and the
// labels have to change together.
int statusIndex(SlotStatus status)
{
    // Without a default case a compiler can warn when a new status is not handled here.
    switch (status) {
    case SlotStatus::planned:
        return 0;
    case SlotStatus::playing:
        return 1;
    case SlotStatus::finished:
        return 2;
    }
    // Reached only by a value outside the three enumerators; it counts as playing, like the
    // default in statusName().
    return 1;
}

// The chips are stored as variants, and Qt compares such variants through StoryChip's operator==.
// recompute() relies on this to see that an unchanged header is equal.
QVariant chip(const QString& text, const QString& tone = {})
{
    return QVariant::fromValue(StoryChip { text, tone });
}

// An achievement without a name is shown by its index: index 7 gives "Ачивка 7".
QString achievementLabel(const Achievement& a)
{
    return a.name.isEmpty() ? QStringLiteral("Ачивка %1").arg(a.index) : a.name;
}

} // namespace

// The four models are created once and their pointers never change, which the CONSTANT properties
// depend on; recompute() replaces only their contents.
StoryPageModel::StoryPageModel(QObject* parent)
    : ScreenModel(parent)
    , m_goals(KeyedListModel::of<GoalRow>(this))
    , m_achievements(KeyedListModel::of<AchievementRow>(this))
    , m_romanceGroups(KeyedListModel::of<RomanceGroupRow>(this))
    , m_slots(KeyedListModel::of<SlotRow>(this))
{ }

StoryPageModel::~StoryPageModel() = default;

void StoryPageModel::setStoryId(const QString& id)
{
    if (m_storyId == id)
        return;
    // The id is stored before the signal, so a handler reads the new one. The header and lists may
    // still show the former story at that moment, since inputChanged() comes after.
    m_storyId = id;
    Q_EMIT storyIdChanged();
    inputChanged();
}

// Looks in the catalog taken by the last recompute(), not in the newest one. Null before a catalog
// is there or when it lacks the id.
const Story* StoryPageModel::story() const
{
    return m_catalog ? m_catalog->storyById(m_storyId) : nullptr;
}

// Null when there is no progress or peek() finds none for the story; callers treat that as nothing
// marked and no slots. Since the pointer leads into the progress data, they read what they need
// before they edit.
const StoryProgress* StoryPageModel::storyProgress() const
{
    const Progress* progress = currentProgress();
    return progress ? progress->peek(m_storyId) : nullptr;
}

QStringList StoryPageModel::statusLabels() const
{
    return { QStringLiteral("В планах"), QStringLiteral("Прохожу"), QStringLiteral("Пройдено") };
}

// ---- Texts and rules

QString StoryPageModel::dateText(const Timestamp& time)
{
    // Day and month are padded to two digits, so 5 March 2024 becomes "05.03.2024". Only the date
    // part of the timestamp is used.
    const QDate d = time.date;
    return QStringLiteral("%1.%2.%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

QString StoryPageModel::firstLetter(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // A visible character can span several UTF-16 units, such as a letter with a combining mark or
    // an emoji; taking one unit could cut it apart.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    // toNextBoundary() returns -1 when it finds no boundary; the whole name is then used.
    return name.left(end > 0 ? end : name.size()).toUpper();
}

// The catalog source's own link wins over the community link. When both are empty the result is
// empty, and openGuides() then does nothing.
QString StoryPageModel::guidesUrl(const CatalogSource& source, const QString& communityUrl)
{
    return !source.vk.isEmpty() ? source.vk : communityUrl;
}

QString StoryPageModel::writersText(const QStringList& writers)
{
    // No writers give an empty text rather than a bare caption; one gives "Сценарист: A", two give
    // "Сценаристы: A, B".
    if (writers.isEmpty())
        return {};
    return (writers.size() == 1 ? QStringLiteral("Сценарист") : QStringLiteral("Сценаристы"))
        + QStringLiteral(": ") + writers.join(QStringLiteral(", "));
}

// Groups come in the order in which they first appear, and lines keep catalog order within them:
// A(x), B(y), C(x) gives {A, C}, {B}. The pointers lead into story.romances, so the story must
// outlive the result.
QList<QList<const Romance*>> StoryPageModel::romanceGroupsOf(const Story& story)
{
    QList<QList<const Romance*>> groups;
    QList<std::optional<QString>> keys;
    for (const Romance& r : story.romances) {
        // keys and groups run in parallel: the group at a position belongs to the key at the same
        // position. A missing group is a key of its own, distinct from an empty name.
        const qsizetype at = keys.indexOf(r.group);
        if (at >= 0) {
            groups[at].append(&r);
        } else {
            keys.append(r.group);
            groups.append({ &r });
        }
    }
    return groups;
}

QString StoryPageModel::pillTooltip(const QString& label)
{
    // Only labels of at least 29 UTF-16 units get a tooltip; one of 28 gets none.
    return label.size() >= kTooltipLabelLength ? label : QString();
}

int StoryPageModel::columns(qreal width)
{
    // Both limits are exclusive: a width of 1100 still gives two columns and 700 gives one.
    return width > 1100 ? 3 : width > 700 ? 2 : 1;
}

qreal StoryPageModel::cardWidth(qreal width)
{
    const int n = columns(width);
    // n columns have n - 1 gaps between them: 1200 wide gives 3 columns and (1200 - 32) / 3, about
    // 389.3 each. The lower bound keeps a very small or negative width from giving a negative
    // card.
    return std::max<qreal>(0, (width - kCardGap * (n - 1)) / n);
}

qreal StoryPageModel::clampScroll(qreal offset, qreal contentHeight, qreal viewHeight)
{
    // Content shorter than the view would make the upper bound negative, and std::clamp requires
    // the lower bound not to exceed the upper. With content 500 and view 800 the bound becomes 0,
    // so the page stays at the top.
    return std::clamp(offset, 0.0, std::max(0.0, contentHeight - viewHeight));
}

qreal StoryPageModel::focusScroll(qreal panelTop, qreal contentHeight, qreal viewHeight)
{
    // With a panel at 1000 and a view of 600 the target is 1000 - 60 = 940. If the content is only
    // 1200 high, the clamp lowers it to 600.
    return clampScroll(panelTop - 0.1 * viewHeight, contentHeight, viewHeight);
}

QString StoryPageModel::focusAnchor(const QString& focusId)
{
    // Any id without ":ll:", including an empty one, leads to the goals panel.
    return focusId.contains(QStringLiteral(":ll:")) ? QStringLiteral("romance") : QStringLiteral("goals");
}

QVariant StoryPageModel::debugScroll()
{
    const QString text = qEnvironmentVariable("KIVELLE_DEBUG_SCROLL").trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {};
    return value;
}

QString StoryPageModel::goalTooltip(
    const QString& label, const QString& goalId, const StoryProgress* progress) const
{
    // An unmarked goal keeps its plain label; a marked one gets a second line with the date and,
    // if known, the slot.
    const GoalMark* mark = progress ? progress->goals.find(goalId) : nullptr;
    if (!mark)
        return label;
    QString text = label + QLatin1Char('\n') + QStringLiteral("Получено ") + dateText(mark->at);
    if (mark->slot) {
        // The mark stores just a slot id, so the slot may not be found; the tooltip then ends
        // after the date.
        if (const Slot* slot = progress->slot(*mark->slot))
            text += QStringLiteral(" · ") + (slot->title.isEmpty() ? QStringLiteral("слот") : slot->title);
    }
    return text;
}

// ---- Recomputation

StoryHero StoryPageModel::heroOf(const Story& s, const StoryProgress* sp) const
{
    // Needs a non-null m_catalog, which is read below; recompute() ensures it by calling this only
    // for a story found there. The progress may be null.
    const StoryStats stats(s, sp);
    QVariantList chips { chip(QStringLiteral("История №%1").arg(s.number)) };
    chips.append(s.status == StoryStatus::ongoing ? chip(QStringLiteral("Выходит"), QStringLiteral("rose"))
                                                  : chip(QStringLiteral("Завершена")));
    if (stats.status() == MyStatus::done)
        chips.append(chip(QStringLiteral("Закрыта на 100%"), QStringLiteral("gold")));
    // One picture from the site, be it the logo or any portrait, is enough for the note.
    const bool siteImages = s.logoSource == QStringLiteral("site")
        || std::any_of(s.romances.cbegin(), s.romances.cend(),
            [](const Romance& r) { return r.portraitSource == QStringLiteral("site"); });
    QString note;
    if (siteImages) {
        // Without a domain the note names the game's site in general words.
        const QString domain = websiteDomain(m_catalog->source().fallback);
        note = QStringLiteral("Часть картинок — ")
            + (domain.isEmpty() ? QStringLiteral("с сайта игры") : QStringLiteral("с ") + domain)
            + QStringLiteral(": в таблице ardvene их пока нет");
    }
    const bool favorite = sp && sp->favorite;
    // Designated initializers have to follow the order in which StoryHero declares its fields, so
    // reordering the struct means reordering this list.
    return {
        .title = s.title,
        .number = s.number,
        .logo = s.logo.value_or(QString()),
        .chips = chips,
        .websiteNote = note,
        .writers = writersText(s.writers),
        .favorite = favorite,
        .favoriteTooltip = favorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное"),
        .guidesUrl = guidesUrl(m_catalog->source(), QString::fromUtf8(buildsettings::kCommunityUrl)),
        .ratio = stats.ratio(),
        .percent = percentText(stats.ratio()),
        .doneText = QStringLiteral("%1 из %2").arg(stats.done()).arg(stats.total()),
    };
}

StoryPanels StoryPageModel::panelsOf(const Story& s, const StoryProgress* sp) const
{
    const auto marked = [&](const QString& id) { return sp && sp->goals.contains(id); };
    const bool hasSlots = sp && !sp->slots.isEmpty();
    // Counts over the catalog's achievements rather than over the marks, so a mark whose id the
    // story does not list cannot push the count above the total.
    const auto achievementsMarked = std::count_if(
        s.achievements.cbegin(), s.achievements.cend(), [&](const Achievement& a) { return marked(a.id); });
    const auto romanceMarked = std::count_if(
        s.romances.cbegin(), s.romances.cend(), [&](const Romance& r) { return marked(r.id); });
    QString emptyAchievements;
    if (s.achievements.isEmpty()) {
        // An ongoing story may still receive achievements, so its text promises them; a completed
        // one just states that there are none.
        emptyAchievements = s.status == StoryStatus::ongoing
            ? QStringLiteral("Ачивок этой истории пока нет в каталоге — они появятся после обновления.")
            : QStringLiteral("Для этой истории в каталоге нет ачивок.");
    }
    // The right click is mentioned only when there is a slot to choose. The romance heading is
    // filled even for a story without romances; hasRomance tells the two cases apart.
    return {
        .goalsHint = hasSlots
            ? QStringLiteral("нажмите — отметить · правый клик — в каком прохождении получено")
            : QStringLiteral("нажмите — отметить"),
        .achievementsCount = s.achievements.isEmpty()
            ? QString()
            : QStringLiteral("%1 из %2").arg(achievementsMarked).arg(s.achievements.size()),
        .achievementsEmpty = emptyAchievements,
        .hasRomance = !s.romances.isEmpty(),
        .romanceHeading = QStringLiteral("%1 из %2 · для 100% истории нужны любые %3")
                              .arg(romanceMarked)
                              .arg(s.romances.size())
                              .arg(pairsNeeded(s)),
        .hasPaths = !s.paths.isEmpty(),
        .hasSlots = hasSlots,
    };
}

QList<GoalRow> StoryPageModel::goalRowsOf(const Story& s, const StoryProgress* sp) const
{
    QList<GoalRow> rows;
    for (const Goal& g : s.goals) {
        rows.append({ .goalId = g.id,
            .name = g.name,
            .kind = g.kind,
            .marked = sp && sp->goals.contains(g.id),
            .tooltip = goalTooltip(g.name, g.id, sp) });
    }
    return rows;
}

QList<AchievementRow> StoryPageModel::achievementRowsOf(const Story& s, const StoryProgress* sp) const
{
    QList<AchievementRow> rows;
    for (const Achievement& a : s.achievements) {
        const QString label = achievementLabel(a);
        // The tooltip starts from the same label as the row, so an unnamed achievement reads alike
        // in both.
        rows.append({ .goalId = a.id,
            .label = label,
            .icon = a.icon,
            .marked = sp && sp->goals.contains(a.id),
            .tooltip = goalTooltip(label, a.id, sp) });
    }
    return rows;
}

// Not const, unlike the other row builders on the instance, because it creates and fills the line
// models kept in m_groupLines.
QList<RomanceGroupRow> StoryPageModel::romanceGroupRowsOf(const Story& s, const StoryProgress* sp)
{
    QList<RomanceGroupRow> groups;
    for (const QList<const Romance*>& group : romanceGroupsOf(s)) {
        // romanceGroupsOf() never makes an empty group, and all lines of one share the same group
        // value, so the first line speaks for them.
        const std::optional<QString>& name = group.first()->group;
        // The prefix keeps a group that is really called "none" apart from the lines without a
        // group.
        const QString key = name ? QStringLiteral("g:") + *name : QStringLiteral("none");
        QList<RomanceLineRow> lines;
        for (const Romance* r : group) {
            const bool on = sp && sp->goals.contains(r->id);
            QStringList tip { r->name };
            // A single variant offers no choice and is not listed.
            if (r->variants.size() >= 2)
                tip.append(QStringLiteral("Варианты: ") + r->variants.join(QStringLiteral(", ")));
            tip.append(on ? QStringLiteral("На 100% ✓") : QStringLiteral("Нажмите, когда ЛЛ на 100%"));
            lines.append({ .goalId = r->id,
                .name = r->name,
                .letter = firstLetter(r->name),
                .tooltip = tip.join(QLatin1Char('\n')),
                .badge
                = r->portraits.size() >= 2 ? QStringLiteral("×%1").arg(r->portraits.size()) : QString(),
                .portrait = r->portraits.value(0),
                .marked = on });
        }
        // operator[] inserts a null pointer for a new key, and the reference lets the new model be
        // stored in place. Reusing the model of a known key keeps the row's `lines` pointer the
        // same, so a changed mark affects the inner rows only.
        KeyedListModel*& model = m_groupLines[key];
        if (!model)
            model = KeyedListModel::of<RomanceLineRow>(this);
        model->setRecords(lines);
        // A group with an empty name has the key "g:" but gets no caption, like the lines without
        // a group.
        groups.append({ .groupKey = key,
            .caption = name && !name->isEmpty() ? QStringLiteral("Линия: ") + *name : QString(),
            .lines = model });
    }
    return groups;
}

QList<SlotRow> StoryPageModel::slotRowsOf(const Story& s, const StoryProgress* sp)
{
    QList<SlotRow> rows;
    if (!sp)
        return rows;
    for (const Slot& slot : sp->slots) {
        QVariantList pathRows;
        for (const PathAxis& axis : s.paths) {
            // Null when nothing is chosen on this axis; none of its pills is selected then.
            const QString* chosen = slot.paths.find(axis.id);
            QVariantList pills;
            for (const QString& option : axis.options) {
                pills.append(QVariant::fromValue(PathPill { .axis = axis.id,
                    .option = option,
                    .label = option,
                    .selected = chosen && *chosen == option,
                    .tooltip = pillTooltip(option) }));
            }
            // The explicit QVariant keeps the pills together as one element. Appending the list
            // itself would pick the overload that adds its elements one by one: axes with 3 and 2
            // options would give 5 entries instead of 2 rows.
            pathRows.append(QVariant(pills));
        }
        QVariantList romancePills;
        for (const Romance& r : s.romances) {
            // The group is added to the name because the pills of all groups stand in one flat
            // list.
            const QString label = r.group ? r.name + QStringLiteral(" · ") + *r.group : r.name;
            romancePills.append(QVariant::fromValue(RomancePill { .line = r.id,
                .label = label,
                .selected = slot.romance.contains(r.id),
                .tooltip = pillTooltip(label) }));
        }
        // Episode 0 is shown as a dash and cannot be decreased; from 1 on, the number itself is
        // shown.
        rows.append({ .slotId = slot.id,
            .title = slot.title,
            .note = slot.note,
            .statusIndex = statusIndex(slot.status),
            .episode = slot.episode,
            .episodeText = slot.episode == 0 ? QStringLiteral("—") : QString::number(slot.episode),
            .canDecrease = slot.episode >= 1,
            .pathRows = pathRows,
            .romancePills = romancePills });
    }
    return rows;
}

void StoryPageModel::recompute()
{
    // Has to come first: story() searches m_catalog, and the shared pointer keeps the story alive
    // while the rows are built and afterwards.
    m_catalog = currentCatalog();
    const Story* s = story();
    const StoryProgress* sp = s ? storyProgress() : nullptr;
    const bool found = s != nullptr;

    // A story that is not there shows the records' defaults.
    const StoryHero hero = s ? heroOf(*s, sp) : StoryHero {};
    const StoryPanels panels = s ? panelsOf(*s, sp) : StoryPanels {};
    m_goals->setRecords(s ? goalRowsOf(*s, sp) : QList<GoalRow>());
    m_achievements->setRecords(s ? achievementRowsOf(*s, sp) : QList<AchievementRow>());
    m_romanceGroups->setRecords(s ? romanceGroupRowsOf(*s, sp) : QList<RomanceGroupRow>());
    m_slots->setRecords(s ? slotRowsOf(*s, sp) : QList<SlotRow>());
    // Line models of groups that are gone.
    for (auto it = m_groupLines.begin(); it != m_groupLines.end();) {
        // The group key is also the row key, so a key missing from the new rows means that the
        // group is gone. The check must follow the update of m_romanceGroups, when no row refers
        // to the model any more.
        if (m_romanceGroups->indexOf(it.key()) < 0) {
            // Deletion waits for the event loop, so a view still letting go of the model does not
            // meet a destroyed object.
            it.value()->deleteLater();
            it = m_groupLines.erase(it);
        } else {
            ++it;
        }
    }
    // The signals come after all lists are updated, and each value is stored before its own
    // signal. A foundChanged handler thus sees the new lists but still the former header and
    // panels.
    if (m_found != found) {
        m_found = found;
        Q_EMIT foundChanged();
    }
    if (m_hero != hero) {
        m_hero = hero;
        Q_EMIT heroChanged();
    }
    if (m_panels != panels) {
        m_panels = panels;
        Q_EMIT panelsChanged();
    }
}

// ---- Edits

void StoryPageModel::touch()
{
    if (story() && progress())
        progress()->touch(m_storyId);
}

void StoryPageModel::toggleGoal(const QString& goalId)
{
    if (story() && progress())
        progress()->toggleGoal(m_storyId, goalId);
}

void StoryPageModel::toggleFavorite()
{
    if (story() && progress())
        progress()->toggleFavorite(m_storyId);
}

void StoryPageModel::showUndo(NoticeQueue* notices, const QString& text, int mark)
{
    // Without a queue the edit stands and just no notice is shown.
    if (!notices)
        return;
    // The notice may outlive the store, and the QPointer becomes null when the store is destroyed.
    // The callback captures neither this model nor the queue, so it does not depend on the page
    // still being open.
    QPointer<ProgressStore> store = progress();
    notices->show({ text, 0, QStringLiteral("Отменить"), [store, mark] {
                       if (store)
                           store->undo(mark);
                   } });
}

void StoryPageModel::markAll(NoticeQueue* notices)
{
    const Story* s = story();
    if (!s || !progress())
        return;
    const QStringList ids = s->allGoalIds();
    // Taken once, so that all goals marked by this action carry the same time.
    const Timestamp at = Timestamp::now();
    const QString id = m_storyId;
    const bool changed = progress()->mutate(QStringLiteral("Все цели отмечены"), [&](Progress& p) {
        StoryProgress& sp = p.story(id);
        for (const QString& goalId : ids) {
            // Goals already marked keep their date and slot: with 4 of 10 marked, 6 marks are
            // added. New marks belong to no slot.
            if (!sp.goals.contains(goalId))
                sp.goals.insert(goalId, GoalMark { at, std::nullopt });
        }
    });
    // The notice appears only if mutate() reports a change. The undo mark is read right after the
    // edit so that it belongs to this edit.
    if (changed)
        showUndo(notices, QStringLiteral("Все цели отмечены"), progress()->undoMark());
}

void StoryPageModel::clearAll(NoticeQueue* notices)
{
    if (!story() || !progress())
        return;
    const QString id = m_storyId;
    // Clears the goal marks alone; this edit leaves the slots and the favorite flag as they are.
    const bool changed = progress()->mutate(
        QStringLiteral("Отметки истории сняты"), [&](Progress& p) { p.story(id).goals.clear(); });
    if (changed)
        showUndo(notices, QStringLiteral("Отметки сняты"), progress()->undoMark());
}

// Rows come as header, slots, divider, mark or unmark. The header and divider have an empty value,
// which chooseSlot() ignores.
QVariantList StoryPageModel::slotMenu(const QString& goalId) const
{
    const auto row = [](const QString& kind, const QString& text, const QString& value) {
        return QVariant::fromValue(SlotMenuRow { kind, text, value });
    };
    const StoryProgress* sp = storyProgress();
    QVariantList rows { row(QStringLiteral("header"), QStringLiteral("Получено в прохождении"), {}) };
    if (sp) {
        for (const Slot& slot : sp->slots) {
            rows.append(row(QStringLiteral("item"),
                slot.title.isEmpty() ? QStringLiteral("Без названия") : slot.title, kSlotPrefix + slot.id));
        }
    }
    // Creating a playthrough is offered only while there is none; otherwise the existing ones are
    // listed.
    if (!sp || sp->slots.isEmpty())
        rows.append(row(QStringLiteral("item"), QStringLiteral("Создать прохождение и отметить в нём"),
            QStringLiteral("new")));
    rows.append(row(QStringLiteral("divider"), {}, {}));
    const bool marked = sp && sp->goals.contains(goalId);
    rows.append(marked ? row(QStringLiteral("item"), QStringLiteral("Снять отметку"), QStringLiteral("off"))
                       : row(QStringLiteral("item"), QStringLiteral("Отметить"), QStringLiteral("on")));
    return rows;
}

void StoryPageModel::chooseSlot(const QString& goalId, const QString& value)
{
    if (!story() || !progress())
        return;
    const StoryProgress* sp = storyProgress();
    // Read when the row is chosen, not when the menu was built, since the mark may have changed in
    // between.
    const bool marked = sp && sp->goals.contains(goalId);
    if (value.startsWith(kSlotPrefix)) {
        // "slot:a1" passes "a1" to the store.
        progress()->setGoalSlot(m_storyId, goalId, value.mid(kSlotPrefix.size()));
    } else if (value == QStringLiteral("new")) {
        // The new slot is copied, and its id is needed for the second call, which ties the goal to
        // it.
        const Slot slot = progress()->addSlot(m_storyId);
        progress()->setGoalSlot(m_storyId, goalId, slot.id);
    } else if ((value == QStringLiteral("on") && !marked) || (value == QStringLiteral("off") && marked)) {
        // A menu opened before another edit never turns a row into its opposite.
        progress()->toggleGoal(m_storyId, goalId);
    }
}

void StoryPageModel::addSlot()
{
    if (story() && progress())
        progress()->addSlot(m_storyId);
}

// The common path of the slot edits. Several callers capture their arguments by reference, so
// `change` has to run before updateSlot() returns and must not be stored for later.
void StoryPageModel::editSlot(
    const QString& slotId, const QString& label, const std::function<void(Slot&)>& change, bool undoable)
{
    if (!story() || !progress())
        return;
    const StoryProgress* sp = storyProgress();
    if (!sp || !sp->slot(slotId))
        return; // a slot that is gone changes nothing
    progress()->updateSlot(m_storyId, slotId, label, change, undoable);
}

void StoryPageModel::setSlotStatus(const QString& slotId, int index)
{
    const StoryProgress* sp = storyProgress();
    const Slot* slot = sp ? sp->slot(slotId) : nullptr;
    // The range is tested before statusName(), which would take an index of 5 for playing.
    // Choosing the current status again makes no edit.
    if (!slot || index < 0 || index > 2 || slotStatusName(slot->status) == statusName(index))
        return;
    const SlotStatus status = index == 0 ? SlotStatus::planned
        : index == 2                     ? SlotStatus::finished
                                         : SlotStatus::playing;
    editSlot(slotId, QStringLiteral("Статус прохождения"), [status](Slot& s) { s.status = status; });
}

void StoryPageModel::setSlotEpisode(const QString& slotId, int episode)
{
    // Negative numbers become 0, the value shown as a dash; no upper limit is applied here.
    const qint64 value = std::max(0, episode);
    editSlot(slotId, QStringLiteral("Серия"), [value](Slot& s) { s.episode = value; });
}

void StoryPageModel::togglePath(const QString& slotId, const QString& axis, const QString& option)
{
    editSlot(slotId, QStringLiteral("Путь"), [&](Slot& s) {
        const QString* chosen = s.paths.find(axis);
        // Choosing the selected option again clears the axis; any other option is stored as the
        // choice for it.
        if (chosen && *chosen == option)
            s.paths.remove(axis);
        else
            s.paths.insert(axis, option);
    });
}

void StoryPageModel::toggleSlotRomance(const QString& slotId, const QString& lineId)
{
    editSlot(slotId, QStringLiteral("ЛЛ слота"), [&](Slot& s) {
        // removeAll() returns how many entries it removed, so 0 means that the line was absent and
        // has to be added. Sorting after an addition keeps the stored order independent of the
        // order of clicks.
        if (!s.romance.removeAll(lineId)) {
            s.romance.append(lineId);
            s.romance.sort();
        }
    });
}

// The text is stored as typed, without trimming. It may be empty; the menu, the tooltips and the
// removal notice then use a substitute name.
void StoryPageModel::typeTitle(const QString& slotId, const QString& text)
{
    editSlot(
        slotId, QStringLiteral("Текст"), [&](Slot& s) { s.title = text; }, false);
}

void StoryPageModel::typeNote(const QString& slotId, const QString& text)
{
    editSlot(
        slotId, QStringLiteral("Текст"), [&](Slot& s) { s.note = text; }, false);
}

void StoryPageModel::removeSlot(const QString& slotId, NoticeQueue* notices)
{
    const StoryProgress* sp = story() ? storyProgress() : nullptr;
    const Slot* slot = sp ? sp->slot(slotId) : nullptr;
    if (!slot || !progress())
        return;
    // Copied before the removal, because `slot` points into the data that removeSlot() changes.
    const QString title = slot->title.isEmpty() ? QStringLiteral("Прохождение") : slot->title;
    progress()->removeSlot(m_storyId, slotId);
    showUndo(notices, QStringLiteral("«") + title + QStringLiteral("» удалено"), progress()->undoMark());
}

void StoryPageModel::openGuides() const
{
    // Uses the link of the last computed header. A story that was not found has the default header
    // with an empty link, so nothing opens.
    if (!m_hero.guidesUrl.isEmpty())
        QDesktopServices::openUrl(QUrl(m_hero.guidesUrl));
}

} // namespace kivelle
