#pragma once

#include "catalog/catalog_repository.h"
#include "features/library/library_rules.h"
#include "features/library/library_state.h"
#include "progress/progress_store.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace kivelle {

// The stories of one list of the library (the grid, or the recent strip),
// in the order shown.
//
// Roles:
//   storyId   text     the story's id (what a click opens)
//   number    integer  the story number
//   title     text
//   logo      text     the cover's catalog media name; empty when none
//   ongoing   bool     the game still releases the story
//   favorite  bool
//   subtitle  text     achievements, romance lines and playthroughs
//   ratio     real     completion, 0…1
//   figure    text     "100%" when finished, else done/total
//   finished  bool     the user's status is done
//   percent   text     the whole-percent text of ratio
class LibraryStoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the library page model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        StoryIdRole = Qt::UserRole + 1,
        NumberRole,
        TitleRole,
        LogoRole,
        OngoingRole,
        FavoriteRole,
        SubtitleRole,
        RatioRole,
        FigureRole,
        FinishedRole,
        PercentRole,
    };

    explicit LibraryStoryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // Shows `rows`, which point into what `keeper` keeps alive. The same
    // stories in the same order only refresh their values; any other list
    // replaces the rows.
    void setRows(std::shared_ptr<const void> keeper, QList<const StoryStats*> rows);
    const QList<const StoryStats*>& rows() const { return m_rows; }

    // The story id of a row; empty outside the list.
    Q_INVOKABLE QString storyIdAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    std::shared_ptr<const void> m_keeper;
    QList<const StoryStats*> m_rows;
};

// The library page's view model: it rebuilds the statistics, the shown
// stories, the recent strip and every text of the page whenever the
// remembered state or `revision` (the application's change counter) changes,
// and lays out the grid for the available width.
class LibraryPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::LibraryState* state READ state WRITE setState NOTIFY inputsChanged)
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY inputsChanged)
    // The width the grid may use, and the user's text scale.
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY gridChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY gridChanged)

    Q_PROPERTY(kivelle::LibraryStoryModel* stories READ stories CONSTANT)
    Q_PROPERTY(kivelle::LibraryStoryModel* recent READ recent CONSTANT)

    Q_PROPERTY(bool filterActive READ filterActive NOTIFY rebuilt)
    Q_PROPERTY(bool showRecent READ showRecent NOTIFY rebuilt)
    Q_PROPERTY(bool empty READ empty NOTIFY rebuilt)
    Q_PROPERTY(QString countLine READ countLine NOTIFY rebuilt)
    Q_PROPERTY(qreal overallRatio READ overallRatio NOTIFY rebuilt)
    Q_PROPERTY(QString overallPercent READ overallPercent NOTIFY rebuilt)
    Q_PROPERTY(QString overallLine READ overallLine NOTIFY rebuilt)
    // Rows of {value, label, icon, count, selected} for the status pills,
    // {value, label, selected} for the release pills, {value, label, current}
    // for the sort menu.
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

    // Made from QML, it builds once all its inputs are set.
    void classBegin() override;
    void componentComplete() override;

    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    ProgressStore* progress() const { return m_progress; }
    void setProgress(ProgressStore* progress);
    LibraryState* state() const { return m_state; }
    void setState(LibraryState* state);
    int revision() const { return m_revision; }
    void setRevision(int revision);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    // For tests and benchmarks: where the catalog and the progress are read
    // from instead of the stores.
    void setSources(std::function<std::shared_ptr<const Catalog>()> catalog,
        std::function<const Progress*()> progress);

    LibraryStoryModel* stories() { return &m_stories; }
    LibraryStoryModel* recent() { return &m_recent; }

    bool filterActive() const;
    bool showRecent() const { return m_recent.count() > 0; }
    bool empty() const { return m_stories.count() == 0; }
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

    // Builds everything anew from the current catalog, progress and state.
    void rebuild();

    // Labels and icons of the controls, by enum value.
    static QString mineLabel(Mine mine);
    static QString mineIcon(Mine mine);
    static QString releaseLabel(ReleaseFilter release);
    static QString sortName(Sort sort);

Q_SIGNALS:
    void inputsChanged();
    void rebuilt();
    void gridChanged();

private:
    LibraryFilter filter() const;

    QPointer<CatalogRepository> m_repo;
    QPointer<ProgressStore> m_progress;
    QPointer<LibraryState> m_state;
    bool m_complete = true;
    int m_revision = 0;
    qreal m_width = 0;
    qreal m_textScale = 1.0;
    GridLayout m_grid;
    std::function<std::shared_ptr<const Catalog>()> m_catalogSource;
    std::function<const Progress*()> m_progressSource;

    // The catalog a rebuild read and what it built from it.
    struct Built;
    std::shared_ptr<const Built> m_built;
    // The search texts of the catalog they were made for.
    std::shared_ptr<const Catalog> m_indexed;
    QStringList m_searchTexts;
    LibraryStoryModel m_stories;
    LibraryStoryModel m_recent;
};

} // namespace kivelle
