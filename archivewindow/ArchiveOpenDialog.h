#pragma once
// "Archiv öffnen": an archive folder, or the address of a PostgreSQL archive with its
// password. The password is typed into a password field and lives only as long as the
// archive window; it is never written to the settings. Opened again from the recent list,
// the dialog shows the address and asks for the password once more.
#include "docview/Dialog.h"
#include "archivewindow/ArchiveDocument.h"

class QLineEdit;
class QRadioButton;

namespace archivewindow {

class ArchiveOpenDialog : public docview::Dialog {
    Q_OBJECT
public:
    // Starts with `location` (from the recent list; empty: a folder to choose).
    explicit ArchiveOpenDialog(const ArchiveLocation& location, QWidget* parent = nullptr);

    // What the user has chosen; valid after Accepted.
    ArchiveLocation location() const;

    void accept() override;

    QLineEdit* folderEdit() const { return folder_; }
    QLineEdit* addressEdit() const { return address_; }
    QLineEdit* passwordEdit() const { return password_; }
    QRadioButton* serverChoice() const { return server_; }

protected:
    // The focus goes to what is still to be typed: the folder, or the server's password.
    void showEvent(QShowEvent* event) override;

private:
    void chooseFolder();
    void updateControls();

    QRadioButton* local_ = nullptr;
    QRadioButton* server_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* password_ = nullptr;
};

} // namespace archivewindow
