#pragma once

#include "progress/stats.h"
#include "ui/screen_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kivelle {

// The stats page's eight tiles, in their fixed order.
//
// Roles:
//   label      the tile's title ("Сюжетные ачивки", …)
//   glyph      icon font ligature of the tile's icon; empty for a goal kind tile
//   accent     palette role of that icon ("gold", "rose", "violet"); empty
//              for a goal kind tile
//   goalKind   the special-goal kind whose hexagon is the icon; empty otherwise
//   value      integer
//   total      integer
//   ratio      value / total, 0 when the total is 0
class StatTilesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by StatsModel")

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        GlyphRole,
        AccentRole,
        GoalKindRole,
        ValueRole,
        TotalRole,
        RatioRole
    };

    struct Tile {
        QString label;
        QString glyph;
        QString accent;
        QString goalKind;
        int value = 0;
        int total = 0;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Tile>& tiles() const { return m_tiles; }
    void setTiles(QList<Tile> tiles);

private:
    QList<Tile> m_tiles;
};

// Stories as rows: the "Почти закрыто" chips and the story bars.
//
// Roles:
//   storyId    the story's id (what a click opens)
//   title      "<number>. <title>" for a bar; the chip's text
//              "<title> · осталось <goals left>" for a chip
//   ratio      real 0..1, the story's share of goals reached
//   countText  "<done>/<total>"
//   finished   bool: every goal of the story reached
//   tooltip    "ачивки a/A · ЛЛ r/R · особые цели g/G" (romance lines not
//              capped at three)
//   label      the row's accessible name: the title, and for a bar its count
class StoryRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by StatsModel")

public:
    enum class Form { Bar, Chip };
    enum Role {
        StoryIdRole = Qt::UserRole + 1,
        TitleRole,
        RatioRole,
        CountTextRole,
        FinishedRole,
        TooltipRole,
        LabelRole,
    };

    explicit StoryRowsModel(Form form, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<StoryStats>& rows() const { return m_rows; }
    void setRows(QList<StoryStats> rows);

private:
    Form m_form;
    QList<StoryStats> m_rows;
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
public:
    QString caption = QStringLiteral("мои итоги");
    QString overall = QStringLiteral("всего");
    QString almostDoneCaption = QStringLiteral("чуть-чуть осталось");
    QString almostDoneTitle = QStringLiteral("Почти закрыто");
    QString storiesCaption = QStringLiteral("по порядку");
    QString storiesTitle = QStringLiteral("Прогресс по историям");
    QString noneStarted = QStringLiteral("Отметьте первую цель в любой истории — здесь появится прогресс.");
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
    Q_PROPERTY(kivelle::StatTilesModel* tiles READ tiles CONSTANT)
    // The first 8 stories that are almost done.
    Q_PROPERTY(kivelle::StoryRowsModel* almostDone READ almostDone CONSTANT)
    // The started stories (anything marked), highest ratio first, catalog
    // order among equals.
    Q_PROPERTY(kivelle::StoryRowsModel* started READ started CONSTANT)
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
    StatTilesModel* tiles() const { return m_tiles; }
    StoryRowsModel* almostDone() const { return m_almostDone; }
    StoryRowsModel* started() const { return m_started; }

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

    std::shared_ptr<const Catalog> m_catalog; // keeps the rows' stories alive
    OverviewCounter m_counter;
    qreal m_ratio = 0;
    QString m_goalsText;
    QString m_storiesText;
    StatTilesModel* m_tiles;
    StoryRowsModel* m_almostDone;
    StoryRowsModel* m_started;
};

} // namespace kivelle
