#pragma once
// The readout program's document: exactly one data image, stored unchanged as a ".hld" file.
#include "docview/Document.h"
#include "records/DataImage.h"

#include <QString>

#include <ctime>
#include <functional>

namespace hlminid {

class CHLminiDDoc : public docview::Document {
    Q_OBJECT
public:
    explicit CHLminiDDoc(QObject* parent = nullptr);
    ~CHLminiDDoc() override;

    records::DataImage& image() { return image_; }
    const records::DataImage& image() const { return image_; }

    // All zero: daily statistics with no clock read, so nothing to show.
    bool onNewDocument() override;
    // The first 59492 bytes of the file, used as stored (event table, flags and all). A shorter
    // file is refused with "Unerwartetes Dateiformat." and the image is left as it was.
    bool loadFile(const QString& path, QString* error) override;
    // A failed save leaves the previous file and the document as they were.
    bool saveFile(const QString& path, QString* error) override;

    // Asked, in daily statistics, when the terminal's clock reads a year before 1972:
    // "Datum im Horalux ist gestört.\nSoll Datum automatisch korrigiert werden ?".
    // True (Ja) dates the days back from the day of the read.
    using DateQuestion = std::function<bool()>;

    // The document side of "Daten lesen" once its dialog has ended. `read` is the dialog's
    // image when the read completed, null when it was cancelled or failed (the image then
    // stays as it was). A completed read replaces the whole image, keeps `readTime` as the
    // time of the read, clears the date correction, redraws the views, marks the document
    // modified and, in daily statistics with an implausible terminal date, asks `ask`. In
    // event recording the events are then decoded from the log, in every case.
    void takeReadImage(const records::DataImage* read, const DateQuestion& ask, std::time_t readTime = std::time(nullptr));

    // How a printout names the document at the foot of its pages: its name and the
    // terminal's ident number, "woche.hld   Ident-Nummer 1234".
    QString printName() const;

private:
    records::DataImage image_;
};

} // namespace hlminid
