/*
 * Builds the About box: the icon drawn at 32 by 32 pixels on the left, the text beside it, and a
 * column on the right whose stretch keeps the default OK button at the top. OK accepts the dialog.
 * The width grows with the caption, and the height is held at the laid-out size.
 */
#include "docview/AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace docview {

AboutDialog::AboutDialog(const QString& caption, const QIcon& icon, const QString& text, QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(caption);

    auto* iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("icon"));
    iconLabel->setPixmap(icon.pixmap(32, 32));
    iconLabel->setAlignment(Qt::AlignTop);

    auto* textLabel = new QLabel(text, this);
    textLabel->setObjectName(QStringLiteral("text"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 14, 14, 18);
    layout->setSpacing(16);
    layout->addWidget(iconLabel, 0, Qt::AlignTop);
    // Stretch factor 1 gives the text label all the spare width, while the icon and the button
    // column keep their own widths.
    layout->addWidget(textLabel, 1, Qt::AlignTop);
    layout->addLayout(buttons);
    // Wide enough for the caption, which the title bar would otherwise cut.
    setMinimumWidth(std::max(360, fontMetrics().horizontalAdvance(caption) + 120));
    // With a caption 300 pixels wide, the minimum width above is max(360, 420) = 420. The height
    // is fixed at what the layout asks for, so only the width can change.
    setFixedHeight(sizeHint().height());
}

AboutDialog::~AboutDialog() = default;

} // namespace docview
