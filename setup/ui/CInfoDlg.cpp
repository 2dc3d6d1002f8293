#include "setup/ui/CInfoDlg.h"

#include "setup/ui/CHLminiApp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace hlmini {

CInfoDlg::CInfoDlg(QWidget* parent) : docview::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Info über Horalux Dere SetUp"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(CHLminiApp::ProgramIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    auto* text = new QLabel(QStringLiteral("Horalux Dere Version 1.5"), this);
    text->setObjectName(QStringLiteral("text"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 14, 14, 18);
    layout->setSpacing(16);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1, Qt::AlignTop);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    setFixedHeight(sizeHint().height());
}

CInfoDlg::~CInfoDlg() = default;

} // namespace hlmini
