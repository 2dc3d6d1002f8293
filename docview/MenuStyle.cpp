#include "docview/MenuStyle.h"

#include <QStyleOptionMenuItem>

#include <algorithm>

namespace docview {

MenuStyle::MenuStyle() = default;

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                  const QWidget* widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator && item->text.isEmpty())
        size.setHeight(std::max(size.height(), item->fontMetrics.height() / 2 + 2));
    return size;
}

} // namespace docview
