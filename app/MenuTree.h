#pragma once
// The main menu as data: component name, caption, hint, parent and short-cut.
// One table builds the menu and lets tests compare it item by item.
#include <QString>
#include <QVector>

struct MenuItemDef {
    QString name;   // component name, also the objectName of the action
    QString parent;   // empty for a top-level item
    QString caption;   // "-" for a separator
    QString hint;
    QString shortcut;   // e.g. "Alt+Z"
};

const QVector<MenuItemDef>& menuTree();
