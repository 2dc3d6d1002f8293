/*
 * Paints the standard toolbar pictures with QPainter instead of loading image files. ForCommand
 * picks one paint routine by command id and runs it on a transparent 16×16 pixmap at device pixel
 * ratio 1 and again at 2, so one icon serves normal and high-density screens. The routines draw in
 * the same 16-unit coordinates and share drawSheet and drawLines. Lines with a width of 1 sit on
 * .5 coordinates, on pixel centres, so they stay sharp under antialiasing.
 */
#include "docview/ToolIcons.h"

#include "docview/CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace docview {

namespace {

// The icon's edge in logical units; at scale 2 the pixmap has 32 pixels but painter coordinates
// still run to 16.
constexpr int kSize = 16;

// A page with its top-right corner cut off, plus the two lines of the folded corner. For r = (3.5,
// 1.5, 9, 13), QRectF::right() is 12.5, so the cut runs from (8.5, 1.5) to (12.5, 5.5). Pen and
// brush stay set for the caller.
void drawSheet(QPainter& p, const QRectF& r)
{
    const qreal fold = 4;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// `count` horizontal lines, 2 units apart, starting at `y`: paintCopy's call draws them at 9.5 and
// 11.5.
void drawLines(QPainter& p, qreal x1, qreal x2, qreal y, int count)
{
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x1, y + 2 * i), QPointF(x2, y + 2 * i));
}

void paintNew(QPainter& p) { drawSheet(p, QRectF(3.5, 1.5, 9, 13)); }

// The folder's back and tab first, then the slanted lid on top of them in a lighter colour.
void paintOpen(QPainter& p)
{
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.drawRect(QRectF(1.5, 3.5, 5, 1));
    QPainterPath lid;
    lid.moveTo(3.5, 7.5);
    lid.lineTo(15.5, 7.5);
    lid.lineTo(13.5, 13.5);
    lid.lineTo(1.5, 13.5);
    lid.closeSubpath();
    p.setBrush(QColor(250, 220, 120));
    p.drawPath(lid);
}

void paintSave(QPainter& p)
{
    p.setPen(QPen(QColor(30, 40, 90), 1));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 6));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    // fillRect ignores the pen and brush, so the dark notch has no outline.
    p.fillRect(QRectF(9, 11, 2, 3), QColor(30, 40, 90));
}

void paintCut(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    // Without a brush the handles below are drawn as rings.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(5, 1), QPointF(10, 10));
    p.drawLine(QPointF(11, 1), QPointF(6, 10));
    p.setPen(QPen(QColor(180, 30, 30), 1.5));
    p.drawEllipse(QRectF(2.5, 10, 4, 4));
    p.drawEllipse(QRectF(9.5, 10, 4, 4));
}

void paintCopy(QPainter& p)
{
    drawSheet(p, QRectF(1.5, 1.5, 8, 10));
    // The second sheet is drawn last, so its white fill covers part of the first.
    drawSheet(p, QRectF(6.5, 4.5, 8, 10));
    drawLines(p, 8.5, 12.5, 9.5, 2);
}

void paintPaste(QPainter& p)
{
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(190, 140, 70));
    p.drawRect(QRectF(1.5, 2.5, 10, 12));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 1.5, 4, 2));
    drawSheet(p, QRectF(7.5, 6.5, 7, 8));
}

void paintPrint(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.fillRect(QRectF(12, 8, 1.5, 1.5), QColor(40, 160, 40));
}

void paintAbout(QPainter& p)
{
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(QColor(70, 120, 210));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font;
    // A pixel size keeps the "?" the same in logical units on either pixmap scale.
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QIcon ToolIcons::ForCommand(int id)
{
    void (*paint)(QPainter&) = nullptr;
    switch (id) {
    case ID_FILE_NEW: paint = paintNew; break;
    case ID_FILE_OPEN: paint = paintOpen; break;
    case ID_FILE_SAVE: paint = paintSave; break;
    case ID_EDIT_CUT: paint = paintCut; break;
    case ID_EDIT_COPY: paint = paintCopy; break;
    case ID_EDIT_PASTE: paint = paintPaste; break;
    case ID_FILE_PRINT: paint = paintPrint; break;
    case ID_APP_ABOUT: paint = paintAbout; break;
    // Any other id returns a null icon before any pixmap is made.
    default: return {};
    }
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        pixmap.setDevicePixelRatio(scale);
        // Without the fill, pixels outside the shapes would keep the pixmap's undefined content.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        // The painter must finish before its pixmap is added to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace docview
