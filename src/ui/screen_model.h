#pragma once

#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace kivelle {

// The base of every screen's view model: the inputs each screen reads (the
// catalog repository and the progress store) and the one way a screen
// recomputes. Any change of either store, or of an input of the screen's own
// (reported with inputChanged()), recomputes at once while the page is shown;
// whatever changed while it was out of sight (`active` false) is recomputed
// once, when it is shown again.
//
// Subclasses in other QML modules name it `kivelle::ScreenModel`: the QML type
// description of their module finds a base of another module only by its full
// name.
class ScreenModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY inputsChanged)
    // False while the page is out of sight.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputsChanged)
    // Grows with every recomputation: a view that must look again after any
    // change listens to it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit ScreenModel(QObject* parent = nullptr);
    ~ScreenModel() override;

    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    ProgressStore* progress() const { return m_progress; }
    void setProgress(ProgressStore* progress);
    bool active() const { return m_active; }
    void setActive(bool active);
    int revision() const { return m_revision; }

    // For tests and benchmarks: where the catalog and the progress are read
    // from instead of the stores (an empty function keeps the store's).
    void setSources(std::function<std::shared_ptr<const Catalog>()> catalog,
        std::function<const Progress*()> progress = {});

    // Both the catalog and the progress have a source (store or function).
    bool hasSources() const;
    // The catalog and the progress as they are now; null without them.
    std::shared_ptr<const Catalog> currentCatalog() const;
    const Progress* currentProgress() const;

    // Recomputes now, whether shown or not.
    void refresh();

Q_SIGNALS:
    void inputsChanged();
    void revisionChanged();

protected:
    // An input changed: recomputes now while shown, else when next shown.
    void inputChanged();
    // Computes everything the screen shows from the current inputs.
    virtual void recompute() = 0;

private:
    QPointer<CatalogRepository> m_repo;
    QPointer<ProgressStore> m_progress;
    std::function<std::shared_ptr<const Catalog>()> m_catalogSource;
    std::function<const Progress*()> m_progressSource;
    bool m_active = true;
    bool m_waiting = false;
    int m_revision = 0;
};

} // namespace kivelle
