#include "features/story/story_page_model.h"

#include "catalog/catalog.h"
#include "progress/stats.h"
#include "updates/build_settings.h"
#include "ui/rewatch.h"

#include <QDesktopServices>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kivelle {

namespace {

const QString kSlotPrefix = QStringLiteral("slot:");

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

int statusIndex(SlotStatus status)
{
    switch (status) {
    case SlotStatus::planned:
        return 0;
    case SlotStatus::playing:
        return 1;
    case SlotStatus::finished:
        return 2;
    }
    return 1;
}

QVariantMap chip(const QString& text, const QString& tone = {})
{
    return { { QStringLiteral("text"), text }, { QStringLiteral("tone"), tone } };
}

QString achievementLabel(const Achievement& a)
{
    return a.name.isEmpty() ? QStringLiteral("Ачивка %1").arg(a.index) : a.name;
}

} // namespace

StoryPageModel::StoryPageModel(QObject* parent)
    : QObject(parent)
    , m_goals(new KeyedListModel({ "goalId", "name", "kind", "marked", "tooltip" }, this))
    , m_achievements(new KeyedListModel({ "goalId", "label", "icon", "marked", "tooltip" }, this))
    , m_romanceGroups(new KeyedListModel({ "groupKey", "caption", "lines" }, this))
    , m_slots(new KeyedListModel({ "slotId", "title", "note", "statusIndex", "episode", "episodeText",
                                     "canDecrease", "pathRows", "romancePills" },
          this))
{
}

StoryPageModel::~StoryPageModel() = default;

void StoryPageModel::setRepo(CatalogRepository* repo)
{
    if (!rewatch(m_repo, repo, this, &CatalogRepository::changed, &StoryPageModel::refresh))
        return;
    Q_EMIT inputChanged();
    refresh();
}

void StoryPageModel::setProgress(ProgressStore* progress)
{
    if (!rewatch(m_progress, progress, this, &ProgressStore::changed, &StoryPageModel::refresh))
        return;
    Q_EMIT inputChanged();
    refresh();
}

void StoryPageModel::setStoryId(const QString& id)
{
    if (m_storyId == id)
        return;
    m_storyId = id;
    Q_EMIT inputChanged();
    refresh();
}

void StoryPageModel::setCatalog(std::shared_ptr<const Catalog> catalog)
{
    m_testCatalog = std::move(catalog);
    refresh();
}

std::shared_ptr<const Catalog> StoryPageModel::catalog() const
{
    if (m_testCatalog)
        return m_testCatalog;
    return m_repo ? m_repo->catalog() : nullptr;
}

const Story* StoryPageModel::story() const
{
    return m_catalog ? m_catalog->storyById(m_storyId) : nullptr;
}

const StoryProgress* StoryPageModel::storyProgress() const
{
    return m_progress ? m_progress->progress().peek(m_storyId) : nullptr;
}

QVariantMap StoryPageModel::texts() const
{
    return {
        { QStringLiteral("missing"), QStringLiteral("Этой истории нет в текущем каталоге") },
        { QStringLiteral("toStories"), QStringLiteral("К историям") },
        { QStringLiteral("allStories"), QStringLiteral("Все истории") },
        { QStringLiteral("guides"), QStringLiteral("Гайды у ardvene") },
        { QStringLiteral("more"), QStringLiteral("Ещё") },
        { QStringLiteral("markAll"), QStringLiteral("Отметить все цели") },
        { QStringLiteral("clearAll"), QStringLiteral("Снять все отметки") },
        { QStringLiteral("goalsCaption"), QStringLiteral("коллекция") },
        { QStringLiteral("goalsTitle"), QStringLiteral("Цели истории") },
        { QStringLiteral("achievementsTitle"), QStringLiteral("Сюжетные ачивки") },
        { QStringLiteral("romanceCaption"), QStringLiteral("сердца") },
        { QStringLiteral("romanceTitle"), QStringLiteral("Любовные линии на 100%") },
        { QStringLiteral("slotsCaption"), QStringLiteral("слоты") },
        { QStringLiteral("slotsTitle"), QStringLiteral("Прохождения") },
        { QStringLiteral("newSlot"), QStringLiteral("Новое прохождение") },
        { QStringLiteral("noSlots"),
            QStringLiteral("Добавьте прохождение, чтобы записывать серию, выбранный путь, ЛЛ на 100% и "
                           "заметки по каждому слоту.") },
        { QStringLiteral("slotTitleHint"), QStringLiteral("Название слота") },
        { QStringLiteral("deleteSlot"), QStringLiteral("Удалить прохождение") },
        { QStringLiteral("episode"), QStringLiteral("серия") },
        { QStringLiteral("previousEpisode"), QStringLiteral("Предыдущая серия") },
        { QStringLiteral("nextEpisode"), QStringLiteral("Следующая серия") },
        { QStringLiteral("path"), QStringLiteral("Путь") },
        { QStringLiteral("slotRomance"), QStringLiteral("ЛЛ на 100% в этом слоте") },
        { QStringLiteral("noteHint"), QStringLiteral("Заметки: выборы, что не забыть, где остановились…") },
    };
}

QStringList StoryPageModel::statusLabels() const
{
    return { QStringLiteral("В планах"), QStringLiteral("Прохожу"), QStringLiteral("Пройдено") };
}

// ---- Texts and rules

QString StoryPageModel::dateText(const Timestamp& time)
{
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
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    return name.left(end > 0 ? end : name.size()).toUpper();
}

QString StoryPageModel::websiteDomain(const QString& fallbackLink)
{
    QString host = QUrl(fallbackLink.trimmed()).host();
    if (host.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        host = host.mid(4);
    return host;
}

QString StoryPageModel::guidesUrl(const CatalogSource& source, const QString& communityUrl)
{
    return !source.vk.isEmpty() ? source.vk : communityUrl;
}

QString StoryPageModel::writersText(const QStringList& writers)
{
    if (writers.isEmpty())
        return {};
    return (writers.size() == 1 ? QStringLiteral("Сценарист") : QStringLiteral("Сценаристы")) + QStringLiteral(": ")
        + writers.join(QStringLiteral(", "));
}

QList<QList<const Romance*>> StoryPageModel::romanceGroupsOf(const Story& story)
{
    QList<QList<const Romance*>> groups;
    QList<std::optional<QString>> keys;
    for (const Romance& r : story.romances) {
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
    return label.size() >= kTooltipLabelLength ? label : QString();
}

int StoryPageModel::columns(qreal width)
{
    return width > 1100 ? 3 : width > 700 ? 2 : 1;
}

qreal StoryPageModel::cardWidth(qreal width)
{
    const int n = columns(width);
    return std::max<qreal>(0, (width - kCardGap * (n - 1)) / n);
}

qreal StoryPageModel::clampScroll(qreal offset, qreal contentHeight, qreal viewHeight)
{
    return std::clamp(offset, 0.0, std::max(0.0, contentHeight - viewHeight));
}

qreal StoryPageModel::focusScroll(qreal panelTop, qreal contentHeight, qreal viewHeight)
{
    return clampScroll(panelTop - 0.1 * viewHeight, contentHeight, viewHeight);
}

QString StoryPageModel::focusAnchor(const QString& focusId)
{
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

QString StoryPageModel::goalTooltip(const QString& label, const QString& goalId, const StoryProgress* progress) const
{
    const GoalMark* mark = progress ? progress->goals.find(goalId) : nullptr;
    if (!mark)
        return label;
    QString text = label + QLatin1Char('\n') + QStringLiteral("Получено ") + dateText(mark->at);
    if (mark->slot) {
        if (const Slot* slot = progress->slot(*mark->slot))
            text += QStringLiteral(" · ") + (slot->title.isEmpty() ? QStringLiteral("слот") : slot->title);
    }
    return text;
}

// ---- Recomputation

void StoryPageModel::refresh()
{
    m_catalog = catalog();
    const Story* s = story();
    const StoryProgress* sp = s ? storyProgress() : nullptr;
    const bool found = s != nullptr;

    QVariantMap hero;
    QVariantMap panels;
    QList<KeyedListModel::Row> goals, achievements, groups, slots;

    if (s) {
        const StoryStats stats(*s, sp);
        const auto marked = [&](const QString& id) { return sp && sp->goals.contains(id); };

        // The header.
        QVariantList chips { chip(QStringLiteral("История №%1").arg(s->number)) };
        chips.append(s->status == StoryStatus::ongoing ? chip(QStringLiteral("Выходит"), QStringLiteral("rose"))
                                                       : chip(QStringLiteral("Завершена")));
        if (stats.status() == MyStatus::done)
            chips.append(chip(QStringLiteral("Закрыта на 100%"), QStringLiteral("gold")));
        const bool siteImages = s->logoSource == QStringLiteral("site")
            || std::any_of(s->romances.cbegin(), s->romances.cend(),
                [](const Romance& r) { return r.portraitSource == QStringLiteral("site"); });
        QString note;
        if (siteImages) {
            const QString domain = websiteDomain(m_catalog->source().fallback);
            note = QStringLiteral("Часть картинок — ")
                + (domain.isEmpty() ? QStringLiteral("с сайта игры") : QStringLiteral("с ") + domain)
                + QStringLiteral(": в таблице ardvene их пока нет");
        }
        const bool favorite = sp && sp->favorite;
        hero = {
            { QStringLiteral("title"), s->title },
            { QStringLiteral("number"), s->number },
            { QStringLiteral("logo"), s->logo.value_or(QString()) },
            { QStringLiteral("chips"), chips },
            { QStringLiteral("websiteNote"), note },
            { QStringLiteral("writers"), writersText(s->writers) },
            { QStringLiteral("favorite"), favorite },
            { QStringLiteral("favoriteTooltip"),
                favorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное") },
            { QStringLiteral("guidesUrl"),
                guidesUrl(m_catalog->source(), QString::fromUtf8(buildsettings::kCommunityUrl)) },
            { QStringLiteral("ratio"), stats.ratio() },
            { QStringLiteral("percent"), percentText(stats.ratio()) },
            { QStringLiteral("doneText"), QStringLiteral("%1 из %2").arg(stats.done()).arg(stats.total()) },
        };

        // The goals panel.
        const bool hasSlots = sp && !sp->slots.isEmpty();
        int achievementsMarked = 0;
        for (const Goal& g : s->goals)
            goals.append({ g.id, g.name, g.kind, marked(g.id), goalTooltip(g.name, g.id, sp) });
        for (const Achievement& a : s->achievements) {
            const QString label = achievementLabel(a);
            achievementsMarked += marked(a.id);
            achievements.append({ a.id, label, a.icon, marked(a.id), goalTooltip(label, a.id, sp) });
        }
        QString emptyAchievements;
        if (s->achievements.isEmpty()) {
            emptyAchievements = s->status == StoryStatus::ongoing
                ? QStringLiteral("Ачивок этой истории пока нет в каталоге — они появятся после обновления.")
                : QStringLiteral("Для этой истории в каталоге нет ачивок.");
        }

        // The romance panel.
        int romanceMarked = 0;
        for (const QList<const Romance*>& group : romanceGroupsOf(*s)) {
            const std::optional<QString>& name = group.first()->group;
            const QString key = name ? QStringLiteral("g:") + *name : QStringLiteral("none");
            QList<KeyedListModel::Row> lines;
            for (const Romance* r : group) {
                const bool on = marked(r->id);
                romanceMarked += on;
                QStringList tip { r->name };
                if (r->variants.size() >= 2)
                    tip.append(QStringLiteral("Варианты: ") + r->variants.join(QStringLiteral(", ")));
                tip.append(on ? QStringLiteral("На 100% ✓") : QStringLiteral("Нажмите, когда ЛЛ на 100%"));
                lines.append({ r->id, r->name, firstLetter(r->name), tip.join(QLatin1Char('\n')),
                    r->portraits.size() >= 2 ? QStringLiteral("×%1").arg(r->portraits.size()) : QString(),
                    r->portraits.value(0), on });
            }
            KeyedListModel*& model = m_groupLines[key];
            if (!model)
                model = new KeyedListModel({ "goalId", "name", "letter", "tooltip", "badge", "portrait", "marked" }, this);
            model->setRows(lines);
            groups.append({ key, name && !name->isEmpty() ? QStringLiteral("Линия: ") + *name : QString(),
                QVariant::fromValue<QObject*>(model) });
        }

        // The playthroughs.
        if (sp) {
            for (const Slot& slot : sp->slots) {
                QVariantList pathRows;
                for (const PathAxis& axis : s->paths) {
                    const QString* chosen = slot.paths.find(axis.id);
                    QVariantList pills;
                    for (const QString& option : axis.options) {
                        pills.append(QVariantMap {
                            { QStringLiteral("axis"), axis.id },
                            { QStringLiteral("option"), option },
                            { QStringLiteral("label"), option },
                            { QStringLiteral("selected"), chosen && *chosen == option },
                            { QStringLiteral("tooltip"), pillTooltip(option) },
                        });
                    }
                    pathRows.append(QVariant(pills));
                }
                QVariantList romancePills;
                for (const Romance& r : s->romances) {
                    const QString label = r.group ? r.name + QStringLiteral(" · ") + *r.group : r.name;
                    romancePills.append(QVariantMap {
                        { QStringLiteral("line"), r.id },
                        { QStringLiteral("label"), label },
                        { QStringLiteral("selected"), slot.romance.contains(r.id) },
                        { QStringLiteral("tooltip"), pillTooltip(label) },
                    });
                }
                slots.append({ slot.id, slot.title, slot.note, statusIndex(slot.status), slot.episode,
                    slot.episode == 0 ? QStringLiteral("—") : QString::number(slot.episode), slot.episode >= 1,
                    pathRows, romancePills });
            }
        }

        panels = {
            { QStringLiteral("goalsHint"),
                hasSlots ? QStringLiteral("нажмите — отметить · правый клик — в каком прохождении получено")
                         : QStringLiteral("нажмите — отметить") },
            { QStringLiteral("achievementsCount"),
                s->achievements.isEmpty()
                    ? QString()
                    : QStringLiteral("%1 из %2").arg(achievementsMarked).arg(s->achievements.size()) },
            { QStringLiteral("achievementsEmpty"), emptyAchievements },
            { QStringLiteral("hasRomance"), !s->romances.isEmpty() },
            { QStringLiteral("romanceHeading"),
                QStringLiteral("%1 из %2 · для 100% истории нужны любые %3")
                    .arg(romanceMarked)
                    .arg(s->romances.size())
                    .arg(pairsNeeded(*s)) },
            { QStringLiteral("hasPaths"), !s->paths.isEmpty() },
            { QStringLiteral("hasSlots"), hasSlots },
        };
    }

    if (!s) {
        // Every key is there for a story that is not: the views bind to them.
        hero = {
            { QStringLiteral("title"), QString() },
            { QStringLiteral("number"), 0 },
            { QStringLiteral("logo"), QString() },
            { QStringLiteral("chips"), QVariantList() },
            { QStringLiteral("websiteNote"), QString() },
            { QStringLiteral("writers"), QString() },
            { QStringLiteral("favorite"), false },
            { QStringLiteral("favoriteTooltip"), QString() },
            { QStringLiteral("guidesUrl"), QString() },
            { QStringLiteral("ratio"), 0.0 },
            { QStringLiteral("percent"), QString() },
            { QStringLiteral("doneText"), QString() },
        };
        panels = {
            { QStringLiteral("goalsHint"), QString() },
            { QStringLiteral("achievementsCount"), QString() },
            { QStringLiteral("achievementsEmpty"), QString() },
            { QStringLiteral("hasRomance"), false },
            { QStringLiteral("romanceHeading"), QString() },
            { QStringLiteral("hasPaths"), false },
            { QStringLiteral("hasSlots"), false },
        };
    }

    m_goals->setRows(goals);
    m_achievements->setRows(achievements);
    m_romanceGroups->setRows(groups);
    m_slots->setRows(slots);
    // Line models of groups that are gone.
    for (auto it = m_groupLines.begin(); it != m_groupLines.end();) {
        if (m_romanceGroups->indexOf(it.key()) < 0) {
            it.value()->deleteLater();
            it = m_groupLines.erase(it);
        } else {
            ++it;
        }
    }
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
    ++m_revision;
    Q_EMIT revisionChanged();
}

// ---- Edits

void StoryPageModel::touch()
{
    if (story() && m_progress)
        m_progress->touch(m_storyId);
}

void StoryPageModel::toggleGoal(const QString& goalId)
{
    if (story() && m_progress)
        m_progress->toggleGoal(m_storyId, goalId);
}

void StoryPageModel::toggleFavorite()
{
    if (story() && m_progress)
        m_progress->toggleFavorite(m_storyId);
}

void StoryPageModel::showUndo(NoticeQueue* notices, const QString& text, int mark)
{
    if (!notices)
        return;
    QPointer<ProgressStore> store = m_progress;
    notices->show({ text, 0, QStringLiteral("Отменить"), [store, mark] {
                       if (store)
                           store->undo(mark);
                   } });
}

void StoryPageModel::markAll(NoticeQueue* notices)
{
    const Story* s = story();
    if (!s || !m_progress)
        return;
    const QStringList ids = s->allGoalIds();
    const Timestamp at = Timestamp::now();
    const QString id = m_storyId;
    const bool changed = m_progress->mutate(QStringLiteral("Все цели отмечены"), [&](Progress& p) {
        StoryProgress& sp = p.story(id);
        for (const QString& goalId : ids) {
            if (!sp.goals.contains(goalId))
                sp.goals.insert(goalId, GoalMark { at, std::nullopt });
        }
    });
    if (changed)
        showUndo(notices, QStringLiteral("Все цели отмечены"), m_progress->undoMark());
}

void StoryPageModel::clearAll(NoticeQueue* notices)
{
    if (!story() || !m_progress)
        return;
    const QString id = m_storyId;
    const bool changed = m_progress->mutate(
        QStringLiteral("Отметки истории сняты"), [&](Progress& p) { p.story(id).goals.clear(); });
    if (changed)
        showUndo(notices, QStringLiteral("Отметки сняты"), m_progress->undoMark());
}

QVariantList StoryPageModel::slotMenu(const QString& goalId) const
{
    const auto row = [](const QString& kind, const QString& text, const QString& value) {
        return QVariantMap {
            { QStringLiteral("kind"), kind },
            { QStringLiteral("text"), text },
            { QStringLiteral("value"), value },
        };
    };
    const StoryProgress* sp = storyProgress();
    QVariantList rows { row(QStringLiteral("header"), QStringLiteral("Получено в прохождении"), {}) };
    if (sp) {
        for (const Slot& slot : sp->slots) {
            rows.append(row(QStringLiteral("item"), slot.title.isEmpty() ? QStringLiteral("Без названия") : slot.title,
                kSlotPrefix + slot.id));
        }
    }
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
    if (!story() || !m_progress)
        return;
    const StoryProgress* sp = storyProgress();
    const bool marked = sp && sp->goals.contains(goalId);
    if (value.startsWith(kSlotPrefix)) {
        m_progress->setGoalSlot(m_storyId, goalId, value.mid(kSlotPrefix.size()));
    } else if (value == QStringLiteral("new")) {
        const Slot slot = m_progress->addSlot(m_storyId);
        m_progress->setGoalSlot(m_storyId, goalId, slot.id);
    } else if ((value == QStringLiteral("on") && !marked) || (value == QStringLiteral("off") && marked)) {
        // A menu opened before another edit never turns a row into its opposite.
        m_progress->toggleGoal(m_storyId, goalId);
    }
}

void StoryPageModel::addSlot()
{
    if (story() && m_progress)
        m_progress->addSlot(m_storyId);
}

void StoryPageModel::editSlot(
    const QString& slotId, const QString& label, const std::function<void(Slot&)>& change, bool undoable)
{
    if (!story() || !m_progress)
        return;
    const StoryProgress* sp = storyProgress();
    if (!sp || !sp->slot(slotId))
        return; // a slot that is gone changes nothing
    m_progress->updateSlot(m_storyId, slotId, label, change, undoable);
}

void StoryPageModel::setSlotStatus(const QString& slotId, int index)
{
    const StoryProgress* sp = storyProgress();
    const Slot* slot = sp ? sp->slot(slotId) : nullptr;
    if (!slot || index < 0 || index > 2 || slotStatusName(slot->status) == statusName(index))
        return;
    const SlotStatus status = index == 0 ? SlotStatus::planned : index == 2 ? SlotStatus::finished : SlotStatus::playing;
    editSlot(slotId, QStringLiteral("Статус прохождения"), [status](Slot& s) { s.status = status; });
}

void StoryPageModel::setSlotEpisode(const QString& slotId, int episode)
{
    const qint64 value = std::max(0, episode);
    editSlot(slotId, QStringLiteral("Серия"), [value](Slot& s) { s.episode = value; });
}

void StoryPageModel::togglePath(const QString& slotId, const QString& axis, const QString& option)
{
    editSlot(slotId, QStringLiteral("Путь"), [&](Slot& s) {
        const QString* chosen = s.paths.find(axis);
        if (chosen && *chosen == option)
            s.paths.remove(axis);
        else
            s.paths.insert(axis, option);
    });
}

void StoryPageModel::toggleSlotRomance(const QString& slotId, const QString& lineId)
{
    editSlot(slotId, QStringLiteral("ЛЛ слота"), [&](Slot& s) {
        if (!s.romance.removeAll(lineId)) {
            s.romance.append(lineId);
            s.romance.sort();
        }
    });
}

void StoryPageModel::typeTitle(const QString& slotId, const QString& text)
{
    editSlot(slotId, QStringLiteral("Текст"), [&](Slot& s) { s.title = text; }, false);
}

void StoryPageModel::typeNote(const QString& slotId, const QString& text)
{
    editSlot(slotId, QStringLiteral("Текст"), [&](Slot& s) { s.note = text; }, false);
}

void StoryPageModel::removeSlot(const QString& slotId, NoticeQueue* notices)
{
    const StoryProgress* sp = story() ? storyProgress() : nullptr;
    const Slot* slot = sp ? sp->slot(slotId) : nullptr;
    if (!slot || !m_progress)
        return;
    const QString title = slot->title.isEmpty() ? QStringLiteral("Прохождение") : slot->title;
    m_progress->removeSlot(m_storyId, slotId);
    showUndo(notices, QStringLiteral("«") + title + QStringLiteral("» удалено"), m_progress->undoMark());
}

void StoryPageModel::openGuides() const
{
    const QString url = m_hero.value(QStringLiteral("guidesUrl")).toString();
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url));
}

} // namespace kivelle
