#pragma once
// A document file that is a fixed-size image, byte for byte, with no header: the ".hlm"
// setup (562 bytes) and the ".hld" readout (59492 bytes). The texts are those the user sees.
#include <QString>

#include <cstdint>

namespace terminal {

class ImageFile {
public:
    // Reads the first `size` bytes of `path` into `bytes`. A file that cannot be read or is
    // shorter than `size` is refused ("Unerwartetes Dateiformat." for a short one), and so is
    // anything but a regular file (a folder, a named pipe, a device), at once, without
    // waiting for a writer: returns false, sets *error and leaves `bytes` untouched. What
    // follows the image is ignored.
    static bool Load(const QString& path, std::uint8_t* bytes, int size, QString* error);

    // Writes exactly `size` bytes to `path` through AtomicFile: only a regular file (or none)
    // is replaced, and only once all of it is on the disk, so a failure leaves any previous
    // file intact; then returns false and sets *error.
    static bool Save(const QString& path, const std::uint8_t* bytes, int size, QString* error);
};

} // namespace terminal
