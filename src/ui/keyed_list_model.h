#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// A list of rows, each identified by a key (its first value), for every list a
// screen shows. setRows() compares the new rows with those shown: rows whose
// key is gone are removed and new keys inserted (in runs of neighbours at
// once), then changed values are reported role by role. A view so keeps the
// delegate of every row whose key stays, with whatever state the delegate
// holds (a text being typed, a running animation).
//
// The rows are Q_GADGET records: one role per property, named as the
// property, in declaration order; setRecords() reads them by name.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // One row: its values in the order of the role names.
    using Row = QVariantList;

    // What setRows() does when the keys that stay come in another order:
    // move those rows, or replace the whole list (cheaper for a long list
    // sorted anew; its delegates are all made again).
    enum class Reorder { Move, Reset };

    // `roles`: the role names (camelCase); the first one is the key.
    explicit KeyedListModel(
        QList<QByteArray> roles, QObject* parent = nullptr, Reorder reorder = Reorder::Move);
    // A list of `Record`s, a Q_GADGET.
    template <typename Record> static KeyedListModel* of(QObject* parent, Reorder reorder = Reorder::Move)
    {
        return new KeyedListModel(rolesOf(Record::staticMetaObject), parent, reorder);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Row>& rows() const { return m_rows; }
    // The row of a key, or -1.
    Q_INVOKABLE int indexOf(const QVariant& key) const;
    // The value of a named role in a row; invalid when either is unknown.
    Q_INVOKABLE QVariant value(int row, const QString& role) const;

    // A row as its record; a default record outside the list.
    template <typename Record> Record record(int row) const
    {
        Record record;
        if (row >= 0 && row < m_rows.size())
            fill(Record::staticMetaObject, &record, m_rows.at(row));
        return record;
    }

    // Replaces the rows. Rows whose key is gone are removed, new keys
    // inserted at their place, moved keys moved (or the list replaced, see
    // Reorder); values that differ are reported with dataChanged for exactly
    // their roles.
    void setRows(const QList<Row>& rows);
    template <typename Record> void setRecords(const QList<Record>& records)
    {
        setRows(rowsOf(Record::staticMetaObject, records));
    }
    // Replaces the whole list: every delegate is made anew.
    void resetRows(const QList<Row>& rows);
    template <typename Record> void resetRecords(const QList<Record>& records)
    {
        resetRows(rowsOf(Record::staticMetaObject, records));
    }

    // The property names of a gadget, and a gadget's values in their order.
    static QList<QByteArray> rolesOf(const QMetaObject& type);
    static Row rowOf(const QMetaObject& type, const void* gadget);
    static void fill(const QMetaObject& type, void* gadget, const Row& row);
    template <typename Record> static QList<Row> rowsOf(const QMetaObject& type, const QList<Record>& records)
    {
        QList<Row> rows;
        rows.reserve(records.size());
        for (const Record& record : records)
            rows.append(rowOf(type, &record));
        return rows;
    }

Q_SIGNALS:
    void countChanged();

private:
    void update(int row, const Row& values);

    QList<QByteArray> m_roles;
    Reorder m_reorder;
    QList<Row> m_rows;
};

} // namespace kivelle
