#pragma once

#include <QQuickItem>
#include <QString>

namespace kivelle::test {

// The first visible item named `name` at or below `root`, depth first.
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace kivelle::test
