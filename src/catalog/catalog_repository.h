#pragma once

#include "catalog/catalog.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <memory>

namespace kivelle {

// Compares two version texts: -1, 0 or 1 as `a` is lower than, equal to or
// higher than `b`. Both are split at ".", "+" and "-"; each part counts as its
// decimal value (0 when it is not a number, empty included); missing trailing
// parts count as 0; the first difference decides. So "0.1.8+1" > "0.1.8",
// "1.2" == "1.2.0" and "1.0-beta" == "1.0".
int compareVersions(const QString& a, const QString& b);

// Owns the catalog the program shows: the built-in one, or the downloaded one
// in the data directory when that is newer or has just been installed. Also
// turns a catalog image name into an image URL for the current catalog.
class CatalogRepository : public QObject {
    Q_OBJECT
    // Changes with every switch to a newly installed catalog. Every image URL
    // carries it, so an image decoded for an earlier catalog is never reused
    // under the same file name.
    Q_PROPERTY(int generation READ generation NOTIFY changed)

public:
    explicit CatalogRepository(QString dataDirectory, QObject* parent = nullptr);
    // `builtinFile` replaces the built-in catalog resource (for tests).
    CatalogRepository(QString dataDirectory, QString builtinFile, QObject* parent = nullptr);

    // Reads the built-in catalog, then the downloaded one, and keeps the
    // downloaded one only when its version is strictly higher. A defect in the
    // built-in catalog is thrown; a bad downloaded one is logged and ignored.
    // Does not emit changed().
    QCoro::Task<> load();

    // Switches to the downloaded catalog (after an installation), without a
    // version comparison. False, and nothing changes, when there is none or it
    // cannot be read; otherwise emits changed() and returns true.
    QCoro::Task<bool> reloadDownloaded();

    // The current catalog; null until load() has finished. Whoever lets go of
    // a catalog last, its tree is deleted on a worker thread.
    std::shared_ptr<const Catalog> catalog() const { return m_catalog; }
    CatalogOrigin origin() const { return m_origin; }
    int generation() const { return m_generation; }

    QString catalogRoot() const;
    QString currentDir() const;

    // The image source for a catalog image name: the resource for the built-in
    // catalog, the file under currentDir()/media for a downloaded one. Empty
    // for a downloaded catalog's name that is not a plain media file name.
    Q_INVOKABLE QUrl image(const QString& name) const;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<std::shared_ptr<const Catalog>> readDownloaded();

    QString m_dataDirectory;
    QString m_builtinFile;
    std::shared_ptr<const Catalog> m_catalog;
    CatalogOrigin m_origin = CatalogOrigin::bundled;
    int m_generation = 0;
};

} // namespace kivelle
