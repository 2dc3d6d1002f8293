#pragma once
// One drop-down menu of a menu bar: its title and its command ids in order
// (ID_SEPARATOR draws a line).
#include <QString>

#include <vector>

namespace docview {

struct MenuDefinition {
    QString title;
    std::vector<int> items;
};

using MenuBarDefinition = std::vector<MenuDefinition>;

} // namespace docview
