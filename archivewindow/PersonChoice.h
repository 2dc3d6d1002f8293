#pragma once
// The persons of an archive as the window's dialogs offer them in a list: "Name (Ident)", or
// the ident alone where it has no name.
#include "archive/ArchivePersons.h"

#include <QComboBox>

#include <cstdint>
#include <optional>
#include <vector>

namespace archivewindow::PersonChoice {

// Appends `persons` to `box`, each with its ident as the item's data, and makes `chosen`
// the current item when it is among them.
void Add(QComboBox* box, const std::vector<archive::PersonEntry>& persons, std::optional<std::int32_t> chosen);

} // namespace archivewindow::PersonChoice
