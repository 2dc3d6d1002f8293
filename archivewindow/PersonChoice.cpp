#include "archivewindow/PersonChoice.h"

namespace archivewindow::PersonChoice {

void Add(QComboBox* box, const std::vector<archive::PersonEntry>& persons, std::optional<std::int32_t> chosen)
{
    for (const archive::PersonEntry& p : persons) {
        box->addItem(p.name.isEmpty() ? QString::number(p.ident) : QStringLiteral("%1 (%2)").arg(p.name).arg(p.ident),
                     p.ident);
        if (chosen && *chosen == p.ident)
            box->setCurrentIndex(box->count() - 1);
    }
}

} // namespace archivewindow::PersonChoice
