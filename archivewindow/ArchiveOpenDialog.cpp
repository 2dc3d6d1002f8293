/*
 * Lets the user choose where an archive lives: a folder on disk, or a PostgreSQL server address
 * with its password, picked by two radio buttons. The constructor fills the fields from the given
 * location and checks the matching button. It then ties the folder button's toggled signal to
 * updateControls, which enables only the fields of the chosen kind. showEvent puts the focus on
 * the first field still to be typed. location() reads only the checked kind's fields, and accept()
 * checks that result before closing, so after Accepted it holds either a parsable address or an
 * existing folder.
 */
#include "archivewindow/ArchiveOpenDialog.h"

#include "archive/DatabaseAddress.h"
#include "docview/MessageBox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace archivewindow {

ArchiveOpenDialog::ArchiveOpenDialog(const ArchiveLocation& location, QWidget* parent) : docview::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Archiv öffnen"));
    local_ = new QRadioButton(QStringLiteral("Archiv&ordner:"), this);
    local_->setObjectName(QStringLiteral("localArchive"));
    server_ = new QRadioButton(QStringLiteral("&PostgreSQL-Server:"), this);
    server_->setObjectName(QStringLiteral("serverArchive"));
    folder_ = new QLineEdit(location.folder, this);
    folder_->setObjectName(QStringLiteral("archiveFolder"));
    auto* browse = new QPushButton(QStringLiteral("&Durchsuchen…"), this);
    browse->setObjectName(QStringLiteral("browseFolder"));
    // Keeps Enter from running the folder chooser while this button has focus, so Enter still
    // reaches the dialog's OK.
    browse->setAutoDefault(false);
    address_ = new QLineEdit(location.address, this);
    address_->setObjectName(QStringLiteral("serverAddress"));
    address_->setPlaceholderText(QStringLiteral("postgresql://benutzer@rechner/archiv"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("serverPassword"));
    password_->setEchoMode(QLineEdit::Password);
    auto* passwordLabel = new QLabel(QStringLiteral("&Kennwort:"), this);
    passwordLabel->setBuddy(password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(local_, 0, 0);
    grid->addWidget(folder_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(server_, 1, 0);
    grid->addWidget(address_, 1, 1, 1, 2);
    grid->addWidget(passwordLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(password_, 2, 1, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 320);
    grid->setSizeConstraint(QLayout::SetFixedSize); // a dialog of fixed size, as the program's others

    (location.isServer() ? server_ : local_)->setChecked(true);
    // Only the folder button is connected: the two buttons share a parent and are exclusive, so
    // checking either one toggles this one too.
    connect(local_, &QRadioButton::toggled, this, &ArchiveOpenDialog::updateControls);
    connect(browse, &QPushButton::clicked, this, &ArchiveOpenDialog::chooseFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &ArchiveOpenDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ArchiveOpenDialog::reject);
    // Called once by hand, because setChecked ran before the connection existed and no toggled
    // signal reached updateControls.
    updateControls();
}

void ArchiveOpenDialog::showEvent(QShowEvent* event)
{
    docview::Dialog::showEvent(event);
    // Folder mode focuses the folder. Server mode focuses the address while it is empty, and
    // otherwise the password, so an address taken from the recent list opens with the cursor in
    // the password field.
    QLineEdit* first = !server_->isChecked() ? folder_ : address_->text().isEmpty() ? address_ : password_;
    first->setFocus();
    // Selecting the text lets the first keystroke replace it.
    first->selectAll();
}

void ArchiveOpenDialog::updateControls()
{
    const bool server = server_->isChecked();
    folder_->setEnabled(!server);
    address_->setEnabled(server);
    password_->setEnabled(server);
}

void ArchiveOpenDialog::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Archivordner wählen"), folder_->text());
    // An empty result means the chooser was cancelled, and the field keeps its text.
    if (!folder.isEmpty())
        folder_->setText(QDir::toNativeSeparators(folder));
}

ArchiveLocation ArchiveOpenDialog::location() const
{
    ArchiveLocation location;
    // The fields of the kind not chosen stay default in the result. The password is kept as typed,
    // while the address and folder are trimmed.
    if (server_->isChecked()) {
        location.address = address_->text().trimmed();
        location.password = password_->text();
    } else {
        // Turns native separators back to '/', the reverse of chooseFolder.
        location.folder = QDir::fromNativeSeparators(folder_->text().trimmed());
    }
    return location;
}

void ArchiveOpenDialog::accept()
{
    const ArchiveLocation chosen = location();
    QString error;
    if (chosen.isServer()) {
        archive::DatabaseAddress address;
        // The parsed address itself is thrown away; only whether it parses matters. On failure the
        // dialog stays open for correcting.
        if (!archive::DatabaseAddress::Parse(chosen.address, &address, &error)) {
            docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
            return;
        }
    } else if (chosen.folder.isEmpty() || !QFileInfo(chosen.folder).isDir()) {
        docview::ShowMessage(this, QStringLiteral("Bitte einen vorhandenen Archivordner angeben."),
                             docview::MessageIcon::Exclamation);
        return;
    }
    docview::Dialog::accept();
}

} // namespace archivewindow
