#pragma once

#include "progress/stats.h"
#include "ui/keyed_list_model.h"
#include "ui/screen_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kivelle {

// One of the stats page's eight tiles, in their fixed order.
struct StatTile {
    Q_GADGET
    // The tile's title ("Сюжетные ачивки", …); the key.
    Q_PROPERTY(QString label MEMBER label)
    // Icon font ligature of the tile's icon; empty for a goal kind tile.
    Q_PROPERTY(QString glyph MEMBER glyph)
    // Palette role of that icon ("gold", "rose", "violet"); empty for a goal
    // kind tile.
    Q_PROPERTY(QString accent MEMBER accent)
    // The special-goal kind whose hexagon is the icon; empty otherwise.
    Q_PROPERTY(QString goalKind MEMBER goalKind)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(int total MEMBER total)
    // value / total, 0 when the total is 0.
    Q_PROPERTY(double ratio MEMBER ratio)
public:
    QString label;
    QString glyph;
    QString accent;
    QString goalKind;
    int value = 0;
    int total = 0;
    double ratio = 0;
};

// A story as a row: an "Почти закрыто" chip or a story bar.
struct StoryRow {
    Q_GADGET
    // The story's id (what a click opens); the key.
    Q_PROPERTY(QString storyId MEMBER storyId)
    // "<number>. <title>" for a bar; "<title> · осталось <goals left>" for a
    // chip.
    Q_PROPERTY(QString title MEMBER title)
    // The story's share of goals reached, 0…1.
    Q_PROPERTY(double ratio MEMBER ratio)
    // "<done>/<total>".
    Q_PROPERTY(QString countText MEMBER countText)
    // Every goal of the story reached.
    Q_PROPERTY(bool finished MEMBER finished)
    // "ачивки a/A · ЛЛ r/R · особые цели g/G" (romance lines not capped at
    // three).
    Q_PROPERTY(QString tooltip MEMBER tooltip)
    // The row's accessible name: the title, and for a bar its count.
    Q_PROPERTY(QString label MEMBER label)
public:
    enum class Form { Bar, Chip };
    static StoryRow of(const StoryStats& stats, Form form);

    QString storyId;
    QString title;
    double ratio = 0;
    QString countText;
    bool finished = false;
    QString tooltip;
    QString label;
};

// The stats page's fixed texts.
struct StatsTexts {
    Q_GADGET
    QML_VALUE_TYPE(statsTexts)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString overall MEMBER overall CONSTANT)
    Q_PROPERTY(QString almostDoneCaption MEMBER almostDoneCaption CONSTANT)
    Q_PROPERTY(QString almostDoneTitle MEMBER almostDoneTitle CONSTANT)
    Q_PROPERTY(QString storiesCaption MEMBER storiesCaption CONSTANT)
    Q_PROPERTY(QString storiesTitle MEMBER storiesTitle CONSTANT)
    Q_PROPERTY(QString noneStarted MEMBER noneStarted CONSTANT)
    // Between a tile's value and its total.
    Q_PROPERTY(QString outOf MEMBER outOf CONSTANT)
public:
    QString caption = QStringLiteral("мои итоги");
    QString overall = QStringLiteral("всего");
    QString almostDoneCaption = QStringLiteral("чуть-чуть осталось");
    QString almostDoneTitle = QStringLiteral("Почти закрыто");
    QString storiesCaption = QStringLiteral("по порядку");
    QString storiesTitle = QStringLiteral("Прогресс по историям");
    QString noneStarted = QStringLiteral("Отметьте первую цель в любой истории — здесь появится прогресс.");
    QString outOf = QStringLiteral(" / ");
};

// The stats page: the overview of the whole catalog. It never edits
// progress.
class StatsModel : public kivelle::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::StatsTexts texts READ texts CONSTANT)

    // The share of all goals reached, and its text with tenths.
    Q_PROPERTY(qreal ratio READ ratio NOTIFY figuresChanged)
    Q_PROPERTY(QString percent READ percent NOTIFY figuresChanged)
    // "<done> из <total> целей".
    Q_PROPERTY(QString goalsText READ goalsText NOTIFY figuresChanged)
    // "Историй начато: <started> из <stories> · закрыто на 100%: <done>".
    Q_PROPERTY(QString storiesText READ storiesText NOTIFY figuresChanged)
    // StatTile records.
    Q_PROPERTY(kivelle::KeyedListModel* tiles READ tiles CONSTANT)
    // The first 8 stories that are almost done: StoryRow chips.
    Q_PROPERTY(kivelle::KeyedListModel* almostDone READ almostDone CONSTANT)
    // The started stories (anything marked), highest ratio first, catalog
    // order among equals: StoryRow bars.
    Q_PROPERTY(kivelle::KeyedListModel* started READ started CONSTANT)
    // The tiles' grid: the available width in, columns and tile width out.
    Q_PROPERTY(qreal tilesWidth READ tilesWidth WRITE setTilesWidth NOTIFY tilesWidthChanged)
    Q_PROPERTY(int tileColumns READ tileColumns NOTIFY tilesWidthChanged)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY tilesWidthChanged)

public:
    static constexpr int kAlmostDoneShown = 8;
    static constexpr double kTileGap = 16;

    explicit StatsModel(QObject* parent = nullptr);
    ~StatsModel() override;

    static StatsTexts texts() { return {}; }
    qreal ratio() const { return m_ratio; }
    QString percent() const;
    QString goalsText() const { return m_goalsText; }
    QString storiesText() const { return m_storiesText; }
    KeyedListModel* tiles() const { return m_tiles; }
    KeyedListModel* almostDone() const { return m_almostDone; }
    KeyedListModel* started() const { return m_started; }

    qreal tilesWidth() const { return m_tilesWidth; }
    void setTilesWidth(qreal width);
    int tileColumns() const { return columnsFor(m_tilesWidth); }
    qreal tileWidth() const { return tileWidthFor(m_tilesWidth); }

    // Four tiles to a row above 1000 of width, else two; 16 between them.
    static int columnsFor(qreal width);
    static qreal tileWidthFor(qreal width);

Q_SIGNALS:
    void figuresChanged();
    void tilesWidthChanged();

protected:
    void recompute() override;

private:
    qreal m_tilesWidth = 0;

    OverviewCounter m_counter;
    qreal m_ratio = 0;
    QString m_goalsText;
    QString m_storiesText;
    // The rows last listed, by story id with the figures they were made
    // of: a story whose figures stay keeps its row, unmade and uncompared.
    struct MadeRow {
        StoryStats figures;
        KeyedListModel::Row row;
    };
    using MadeRows = QHash<QString, MadeRow>;
    QList<KeyedListModel::Row> rowsOf(const QList<StoryStats>& stories, StoryRow::Form form, MadeRows& made);
    std::shared_ptr<const Catalog> m_catalog; // the stories of the made rows
    MadeRows m_madeChips;
    MadeRows m_madeBars;

    KeyedListModel* m_tiles;
    KeyedListModel* m_almostDone;
    KeyedListModel* m_started;
};

} // namespace kivelle
