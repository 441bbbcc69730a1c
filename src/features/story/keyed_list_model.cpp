/*
 * Holds the rows and turns each new set of them into single remove, move, insert and change steps
 * for the attached views. The first value of a row is its key, and a role's number gives the
 * position of its value in the row. setRows() does the comparing and hands a row that stays to
 * update(), which reports only the values that differ.
 */
#include "features/story/keyed_list_model.h"

#include <QSet>

namespace kivelle {

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
{
}

int KeyedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The first role is Qt::UserRole itself, so the key is column 0. Built-in roles such as
    // Qt::DisplayRole give a negative column and so an invalid value.
    const int column = role - Qt::UserRole;
    const Row& row = m_rows.at(index.row());
    if (column < 0 || column >= row.size())
        return {};
    return row.at(column);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles.at(i));
    return names;
}

int KeyedListModel::indexOf(const QVariant& key) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).value(0) == key)
            return i;
    }
    return -1;
}

QVariant KeyedListModel::value(int row, const QString& role) const
{
    const int column = int(m_roles.indexOf(role.toUtf8()));
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows.at(row).value(column);
}

void KeyedListModel::setRows(const QList<Row>& rows)
{
    const int before = count();
    QSet<QString> keys;
    for (const Row& row : rows)
        keys.insert(row.value(0).toString());

    // Rows whose key is gone, from the end so that the indexes hold.
    for (int i = count() - 1; i >= 0; --i) {
        if (!keys.contains(m_rows.at(i).value(0).toString())) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // Then each new row in turn: the row already in place, a later row with
    // the same key moved up, or a new row.
    for (int j = 0; j < rows.size(); ++j) {
        const QVariant key = rows.at(j).value(0);
        if (j < m_rows.size() && m_rows.at(j).value(0) == key) {
            update(j, rows.at(j));
            continue;
        }
        int found = -1;
        // Rows up to j already have their final place, so only later ones may be moved up. Showing
        // A B C and given C A D: B is removed, C moves to 0, A is then in place and D is inserted
        // at 2.
        for (int k = j + 1; k < m_rows.size(); ++k) {
            if (m_rows.at(k).value(0) == key) {
                found = k;
                break;
            }
        }
        if (found >= 0) {
            beginMoveRows({}, found, found, {}, j);
            m_rows.move(found, j);
            endMoveRows();
            update(j, rows.at(j));
        } else {
            beginInsertRows({}, j, j);
            m_rows.insert(j, rows.at(j));
            endInsertRows();
        }
    }
    // Left over: repeated keys that the new rows hold fewer times.
    if (m_rows.size() > rows.size()) {
        // Showing A A and given one A, both survive the removal pass because their key is still
        // wanted; the second is cut here.
        beginRemoveRows({}, int(rows.size()), count() - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

void KeyedListModel::update(int row, const Row& values)
{
    QList<int> changed;
    Row& current = m_rows[row];
    for (int i = 0; i < values.size(); ++i) {
        if (i >= current.size() || current.at(i) != values.at(i))
            changed.append(Qt::UserRole + i);
    }
    // When the new row is only shorter, the role list stays empty, which Qt reads as every role
    // changed.
    if (changed.isEmpty() && current.size() == values.size())
        return;
    current = values;
    const QModelIndex index = this->index(row);
    Q_EMIT dataChanged(index, index, changed);
}

} // namespace kivelle
