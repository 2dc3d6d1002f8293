#pragma once
// Everything that makes one program's main window: its title, its commands and the tables
// from which its menus, toolbar and accelerators are built.
#include "docview/Accelerator.h"
#include "docview/Command.h"
#include "docview/MenuDefinition.h"

#include <QIcon>
#include <QString>

#include <vector>

namespace docview {

struct FrameDefinition {
    QString title;                          // "HLmini SetUp"
    QIcon icon;
    std::vector<Command> commands;          // every command the tables below name
    MenuBarDefinition noDocumentMenus;            // while no document window is open
    MenuBarDefinition documentMenus;              // while a document window is active
    std::vector<int> toolbar;               // ID_SEPARATOR between groups
    std::vector<Accelerator> accelerators;
};

} // namespace docview
