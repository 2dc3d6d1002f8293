#pragma once
// The style of the main window's menus: the platform's own, except that a separator gets
// the room of half a text line with its line in the middle, as desktop menus draw it. A
// thin separator vanishes into the menu's frame when it leads the menu.
#include <QProxyStyle>

namespace docview {

class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    MenuStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;
};

} // namespace docview
