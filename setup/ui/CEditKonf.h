#pragma once
// "SetUp Editieren": the modal property sheet of the setup editor with its four pages.
// The sheet holds the page values; each page moves its share of them into its controls
// and, when the user leaves it or confirms, back out through its data exchange. A page
// that refuses its input keeps the sheet on that page with the focus in the bad field.
// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous
// one, round the end; a page reached from the keyboard opens on its first control.
#include "docview/Dialog.h"
#include "setup/core/SetupEditValues.h"

#include <array>

class QPushButton;
class QTabWidget;
class QWidget;

namespace hlmini {

class CEditBest;
class CEditFTast;
class CEditGrund;
class CEditID;
class CHLminiDoc;

class CEditKonf : public docview::Dialog {
    Q_OBJECT
public:
    enum Page { IdentPage = 0, KeysPage = 1, BasicPage = 2, PromptPage = 3 };

    // The sheet with its pages filled from `values`, the first page selected.
    explicit CEditKonf(const SetupEditValues& values, QWidget* parent = nullptr);
    ~CEditKonf() override;

    // The whole editor on `doc`: loads the values from its image, runs the sheet modally
    // and, on OK only, stores them into the image, redraws the views and marks the document
    // modified (also when nothing changed). Cancel leaves the document exactly as it was.
    // Returns whether the sheet ended with OK.
    static bool EditDocument(CHLminiDoc& doc, QWidget* parent);
    // The part of EditDocument after OK. Returns false, changing nothing, only for values
    // the pages never let through (a name Windows-1252 cannot hold).
    static bool StoreIntoDocument(CHLminiDoc& doc, const SetupEditValues& values);

    // The page values: as given, updated each time a page is left or the sheet confirmed.
    const SetupEditValues& values() const { return values_; }

    int currentPage() const { return current_; }
    // Switches pages as a click on a tab does: the current page's data exchange runs
    // first, and a refusal keeps it current. Returns whether `index` is now current.
    bool setCurrentPage(int index);

    QWidget* page(int index) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }

    // OK: the current page's data exchange, then close only if it passed.
    void accept() override;

private:
    // To the next (1) or previous (-1) page, round the end, as a click on its tab would.
    void stepPage(int step);
    void tabChanged(int index);
    bool leavePage(int index);
    void enterPage(int index);

    SetupEditValues values_;
    CEditID* ident_;
    CEditFTast* keys_;
    CEditGrund* basic_;
    CEditBest* prompt_;
    QTabWidget* tabs_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    int current_ = 0;
};

} // namespace hlmini
