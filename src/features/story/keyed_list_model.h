#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// A list of rows, each identified by a key (its first value). setRows()
// compares the new rows with those shown and removes, moves and inserts rows
// one at a time, then reports changed values role by role; it never resets.
// A view so keeps the delegate of every row whose key stays, with whatever
// state the delegate holds (a text being typed, a running animation).
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // One row: its values in the order of the role names.
    using Row = QVariantList;

    // `roles`: the role names (camelCase); the first one is the key.
    explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Row>& rows() const { return m_rows; }
    // The row of a key, or -1.
    Q_INVOKABLE int indexOf(const QVariant& key) const;
    // The value of a named role in a row; invalid when either is unknown.
    Q_INVOKABLE QVariant value(int row, const QString& role) const;

    // Replaces the rows. Rows whose key is gone are removed, new keys
    // inserted at their place, moved keys moved; values that differ are
    // reported with dataChanged for exactly their roles.
    void setRows(const QList<Row>& rows);

Q_SIGNALS:
    void countChanged();

private:
    void update(int row, const Row& values);

    QList<QByteArray> m_roles;
    QList<Row> m_rows;
};

} // namespace kivelle
