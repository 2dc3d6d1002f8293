#pragma once
// The setup program's document: exactly one setup image, stored unchanged as a ".hlm" file.
// Views, the editor and the transfer dialogs change the image in place through image().
#include "docview/Document.h"
#include "setup/core/SetupImage.h"

#include <QString>

namespace hlmini {

class CHLminiDoc : public docview::Document {
    Q_OBJECT
public:
    explicit CHLminiDoc(QObject* parent = nullptr);
    ~CHLminiDoc() override;

    SetupImage& image() { return image_; }
    const SetupImage& image() const { return image_; }

    // The default image of a new terminal setup.
    bool onNewDocument() override;
    // On failure the image is left as it was; see SetupFile for the errors.
    bool loadFile(const QString& path, QString* error) override;
    // Forces the marker bytes in the image, then writes it.
    bool saveFile(const QString& path, QString* error) override;

    // The name of key F(index + 1), index 0..19, from its stored Windows-1252 bytes. Empty for
    // an index outside 0..19.
    QString GetFTastName(int index) const;
    // Stores at most the first 15 characters of `name`. Returns false and changes nothing when
    // a character has no Windows-1252 byte or the index is outside 0..19.
    bool SetFTastName(int index, const QString& name);

    // The document side of a setup read from the terminal that ended with OK: takes all
    // 562 bytes of the read dialog's copy, redraws the views, marks the document modified and
    // sets the read marker.
    void takeReadImage(const SetupImage& dialogCopy);

private:
    SetupImage image_;
};

} // namespace hlmini
