/*
 * Compares a new list of rows with the one held and tells attached views what was removed, moved,
 * inserted or changed, so that delegates of kept keys survive. Gadgets come in through rowOf() and
 * go out through fill(); both walk the properties in the order of rolesOf(), so a column number
 * means the same in rows, role names and properties. setRows() edits in place or hands over to
 * resetRows(). Changes to the list sit between Qt's begin and end calls, and countChanged comes
 * last.
 */
#include "ui/keyed_list_model.h"

#include <QMetaProperty>
#include <QSet>

namespace kivelle {

namespace {

// The text form lets keys go into a QSet; the matching in setRows() compares the QVariants
// themselves. Keys therefore need a type whose values convert to distinct text.
QString keyOf(const KeyedListModel::Row& row)
{
    return row.value(0).toString();
}

} // namespace

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject* parent, Reorder reorder)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
    , m_reorder(reorder)
{ }

QList<QByteArray> KeyedListModel::rolesOf(const QMetaObject& type)
{
    QList<QByteArray> roles;
    // Starting at propertyOffset() leaves out properties inherited from a base gadget; rowOf() and
    // fill() must start there too, or columns shift against role names.
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i)
        roles.append(type.property(i).name());
    return roles;
}

KeyedListModel::Row KeyedListModel::rowOf(const QMetaObject& type, const void* gadget)
{
    Row row;
    row.reserve(type.propertyCount() - type.propertyOffset());
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i)
        row.append(type.property(i).readOnGadget(gadget));
    return row;
}

void KeyedListModel::fill(const QMetaObject& type, void* gadget, const Row& row)
{
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i)
        type.property(i).writeOnGadget(gadget, row.value(i - type.propertyOffset()));
}

int KeyedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Roles count up from Qt::UserRole, as in roleNames(); a built-in role such as Qt::DisplayRole
    // gives a negative column and so an invalid value.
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
    // Linear search; with repeated keys the first row wins.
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

void KeyedListModel::resetRows(const QList<Row>& rows)
{
    const int before = count();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

void KeyedListModel::setRows(const QList<Row>& rows)
{
    const int before = count();
    QSet<QString> newKeys;
    QSet<QString> oldKeys;
    newKeys.reserve(rows.size());
    oldKeys.reserve(m_rows.size());
    for (const Row& row : rows)
        newKeys.insert(keyOf(row));
    for (const Row& row : std::as_const(m_rows))
        oldKeys.insert(keyOf(row));

    if (m_reorder == Reorder::Reset) {
        // The keys in both lists must keep their order; with none in common
        // the list is replaced as well.
        QList<QString> keptOld;
        QList<QString> keptNew;
        for (const Row& row : std::as_const(m_rows)) {
            if (newKeys.contains(keyOf(row)))
                keptOld.append(keyOf(row));
        }
        for (const Row& row : rows) {
            if (oldKeys.contains(keyOf(row)))
                keptNew.append(keyOf(row));
        }
        // Old a b c and new c a d keep "a c" against "c a", so the list is reset. Two empty lists
        // pass on and change nothing.
        if (keptOld != keptNew || (keptOld.isEmpty() && !(m_rows.isEmpty() && rows.isEmpty()))) {
            resetRows(rows);
            return;
        }
    }

    // Rows whose key is gone, in runs from the end so that the indexes hold.
    for (int i = count() - 1; i >= 0;) {
        if (newKeys.contains(keyOf(m_rows.at(i)))) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !newKeys.contains(keyOf(m_rows.at(i))))
            --i;
        // The inner loop stops one row before the run: in a x y b with x and y gone, last is 2 and
        // i is 0, so rows 1 to 2 go.
        beginRemoveRows({}, i + 1, last);
        m_rows.remove(i + 1, last - i);
        endRemoveRows();
    }
    // Then each new row in turn: the row already in place, a later row with
    // the same key moved up, or new rows (a run of new keys at once).
    for (int j = 0; j < rows.size();) {
        const QVariant key = rows.at(j).value(0);
        // Rows before j already match the new list, so searches for a key need only look from j
        // on.
        if (j < m_rows.size() && m_rows.at(j).value(0) == key) {
            update(j, rows.at(j));
            ++j;
            continue;
        }
        int found = -1;
        for (int k = j + 1; k < m_rows.size(); ++k) {
            if (m_rows.at(k).value(0) == key) {
                found = k;
                break;
            }
        }
        if (found >= 0) {
            // The target j lies before found, as a valid move needs. Old a b c to new c a b moves
            // row 2 to 0, after which a and b are in place.
            beginMoveRows({}, found, found, {}, j);
            m_rows.move(found, j);
            endMoveRows();
            update(j, rows.at(j));
            ++j;
            continue;
        }
        // Row j is inserted even if its key is an old one, since earlier duplicates may have used
        // up the old rows. The run then stops at the next old key, which may still have a row to
        // move up.
        int end = j + 1;
        while (end < rows.size() && !oldKeys.contains(keyOf(rows.at(end))))
            ++end;
        beginInsertRows({}, j, end - 1);
        // Opening the gap with empty rows shifts the tail once for the whole run; the copy then
        // fills it.
        m_rows.insert(j, end - j, Row());
        std::copy(rows.cbegin() + j, rows.cbegin() + end, m_rows.begin() + j);
        endInsertRows();
        j = end;
    }
    // Left over: repeated keys that the new rows hold fewer times.
    if (m_rows.size() > rows.size()) {
        // Old a a b and new a b leave a b a here, and the last row is cut.
        beginRemoveRows({}, int(rows.size()), count() - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

void KeyedListModel::update(int row, const Row& values)
{
    Row& current = m_rows[row];
    // Rows sharing one buffer are equal, which saves comparing their values.
    if (current.isSharedWith(values))
        return;
    QList<int> changed;
    for (int i = 0; i < values.size(); ++i) {
        if (i >= current.size() || current.at(i) != values.at(i))
            changed.append(Qt::UserRole + i);
    }
    // A row that only got shorter has no changed roles listed but is still stored; dataChanged
    // with an empty role list means all roles to a view.
    if (changed.isEmpty() && current.size() == values.size())
        return;
    current = values;
    const QModelIndex index = this->index(row);
    Q_EMIT dataChanged(index, index, changed);
}

} // namespace kivelle
