#pragma once

#include "features/library/library_rules.h"
#include "features/library/library_state.h"
#include "ui/keyed_list_model.h"
#include "ui/screen_model.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace kivelle {

// A story of one list of the library (the grid, or the recent strip).
struct LibraryStoryRow {
    Q_GADGET
    // The story's id (what a click opens).
    Q_PROPERTY(QString storyId MEMBER storyId)
    // The tag on the cover: "№" and the number.
    Q_PROPERTY(QString numberTag MEMBER numberTag)
    Q_PROPERTY(QString title MEMBER title)
    // The cover's catalog media name; empty when none.
    Q_PROPERTY(QString logo MEMBER logo)
    // The game still releases the story.
    Q_PROPERTY(bool ongoing MEMBER ongoing)
    Q_PROPERTY(bool favorite MEMBER favorite)
    // Achievements, romance lines and playthroughs.
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    // Completion, 0…1.
    Q_PROPERTY(qreal ratio MEMBER ratio)
    // "100%" when finished, else done/total.
    Q_PROPERTY(QString figure MEMBER figure)
    // The user's status is done.
    Q_PROPERTY(bool finished MEMBER finished)
    // The whole-percent text of ratio.
    Q_PROPERTY(QString percent MEMBER percent)
public:
    QString storyId;
    QString numberTag;
    QString title;
    QString logo;
    bool ongoing = false;
    bool favorite = false;
    QString subtitle;
    qreal ratio = 0;
    QString figure;
    bool finished = false;
    QString percent;
};

// A filter pill of the library: a status (with its icon and count) or a
// release state.
struct FilterPill {
    Q_GADGET
    QML_VALUE_TYPE(filterPill)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool selected MEMBER selected)
public:
    int value = 0;
    QString label;
    QString icon;
    int count = 0;
    bool selected = false;
};

// A row of the sort menu.
struct SortRow {
    Q_GADGET
    QML_VALUE_TYPE(sortRow)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool current MEMBER current)
public:
    int value = 0;
    QString label;
    bool current = false;
};

// The library page's fixed texts.
struct LibraryTexts {
    Q_GADGET
    QML_VALUE_TYPE(libraryTexts)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString search MEMBER search CONSTANT)
    Q_PROPERTY(QString searchHint MEMBER searchHint CONSTANT)
    Q_PROPERTY(QString clear MEMBER clear CONSTANT)
    Q_PROPERTY(QString sort MEMBER sort CONSTANT)
    Q_PROPERTY(QString recentAll MEMBER recentAll CONSTANT)
    Q_PROPERTY(QString recentTitle MEMBER recentTitle CONSTANT)
    Q_PROPERTY(QString nothingFound MEMBER nothingFound CONSTANT)
    Q_PROPERTY(QString tryAnother MEMBER tryAnother CONSTANT)
    Q_PROPERTY(QString resetFilters MEMBER resetFilters CONSTANT)
    Q_PROPERTY(QString ongoing MEMBER ongoing CONSTANT)
public:
    QString caption = QStringLiteral("мой клуб");
    QString search = QStringLiteral("Поиск");
    QString searchHint = QStringLiteral("Название, номер, сценарист или имя ЛЛ");
    QString clear = QStringLiteral("Очистить");
    QString sort = QStringLiteral("Сортировка");
    QString recentAll = QStringLiteral("Все");
    QString recentTitle = QStringLiteral("Продолжить");
    QString nothingFound = QStringLiteral("Ничего не нашлось");
    QString tryAnother = QStringLiteral("Попробуйте другое слово или сбросьте фильтры");
    QString resetFilters = QStringLiteral("Сбросить фильтры");
    // On the cover of a story still coming out.
    QString ongoing = QStringLiteral("выходит");
};

// The library page's view model: it rebuilds the statistics, the shown
// stories, the recent strip and every text of the page whenever the
// remembered state, the catalog or the progress changes, and lays out the
// grid for the available width. Its lists are LibraryStoryRows in the order
// shown; they keep their rows while the stories in both keep their order
// and are replaced otherwise, and for a new catalog.
class LibraryPageModel : public kivelle::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::LibraryTexts texts READ texts CONSTANT)
    Q_PROPERTY(kivelle::LibraryState* state READ state WRITE setState NOTIFY inputsChanged)
    // The width the grid may use, and the user's text scale.
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY gridChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY gridChanged)

    Q_PROPERTY(kivelle::KeyedListModel* stories READ stories CONSTANT)
    Q_PROPERTY(kivelle::KeyedListModel* recent READ recent CONSTANT)

    Q_PROPERTY(bool filterActive READ filterActive NOTIFY rebuilt)
    Q_PROPERTY(bool showRecent READ showRecent NOTIFY rebuilt)
    Q_PROPERTY(bool empty READ empty NOTIFY rebuilt)
    Q_PROPERTY(QString countLine READ countLine NOTIFY rebuilt)
    Q_PROPERTY(qreal overallRatio READ overallRatio NOTIFY rebuilt)
    Q_PROPERTY(QString overallPercent READ overallPercent NOTIFY rebuilt)
    Q_PROPERTY(QString overallLine READ overallLine NOTIFY rebuilt)
    // FilterPills for the status and the release pills, SortRows for the
    // sort menu.
    Q_PROPERTY(QVariantList mineRows READ mineRows NOTIFY rebuilt)
    Q_PROPERTY(QVariantList releaseRows READ releaseRows NOTIFY rebuilt)
    Q_PROPERTY(QVariantList sortRows READ sortRows NOTIFY rebuilt)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY rebuilt)

    Q_PROPERTY(int columns READ columns NOTIFY gridChanged)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY gridChanged)
    Q_PROPERTY(qreal tileHeight READ tileHeight NOTIFY gridChanged)
    Q_PROPERTY(qreal cellWidth READ cellWidth NOTIFY gridChanged)
    Q_PROPERTY(qreal cellHeight READ cellHeight NOTIFY gridChanged)

public:
    explicit LibraryPageModel(QObject* parent = nullptr);
    ~LibraryPageModel() override;

    static LibraryTexts texts() { return {}; }
    LibraryState* state() const { return m_state; }
    void setState(LibraryState* state);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    KeyedListModel* stories() const { return m_stories; }
    KeyedListModel* recent() const { return m_recent; }

    bool filterActive() const;
    bool showRecent() const { return m_recent->count() > 0; }
    bool empty() const { return m_stories->count() == 0; }
    QString countLine() const;
    qreal overallRatio() const;
    QString overallPercent() const;
    QString overallLine() const;
    QVariantList mineRows() const;
    QVariantList releaseRows() const;
    QVariantList sortRows() const;
    QString sortLabel() const;

    int columns() const { return m_grid.columns; }
    qreal tileWidth() const { return m_grid.tileWidth; }
    qreal tileHeight() const { return m_grid.tileHeight; }
    qreal cellWidth() const { return m_grid.cellWidth; }
    qreal cellHeight() const { return m_grid.cellHeight; }

    // The statistics and lists of the last rebuild; null before the first.
    const LibraryView* view() const;

    // Labels and icons of the controls, by enum value.
    static QString mineLabel(Mine mine);
    static QString mineIcon(Mine mine);
    static QString releaseLabel(ReleaseFilter release);
    static QString sortName(Sort sort);

Q_SIGNALS:
    void rebuilt();
    void gridChanged();

protected:
    // Builds everything anew from the current catalog, progress and state;
    // nothing until the state and both sources are there. Made from QML, the
    // model thus builds once while it is made, before the views that show
    // its figures.
    void recompute() override;

private:
    LibraryFilter filter() const;

    QPointer<LibraryState> m_state;
    qreal m_width = 0;
    qreal m_textScale = 1.0;
    GridLayout m_grid;

    // The catalog a rebuild read and what it built from it.
    struct Built;
    std::shared_ptr<const Built> m_built;
    // The search texts of the catalog they were made for.
    std::shared_ptr<const Catalog> m_indexed;
    QStringList m_searchTexts;
    KeyedListModel* m_stories;
    KeyedListModel* m_recent;
};

} // namespace kivelle
