/*
 * Fills a person combo box from a list. Each item is labelled with name and ident, carries the
 * ident as its data, and becomes current when its ident is the chosen one.
 */
#include "archivewindow/PersonChoice.h"

#include "archive/PersonLabel.h"

namespace archivewindow::PersonChoice {

void Add(QComboBox* box, const std::vector<archive::PersonEntry>& persons, std::optional<std::int32_t> chosen)
{
    for (const archive::PersonEntry& p : persons) {
        box->addItem(archive::PersonLabel::WithIdent(p.name, p.ident),
                     p.ident);
        if (chosen && *chosen == p.ident)
            box->setCurrentIndex(box->count() - 1);
    }
}

} // namespace archivewindow::PersonChoice
