// The setup editor's load and store: any image decoded into the editor's values, the values
// changed as the input says (any integers, any names), and stored back.
#include "setup/core/SetupEditValues.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    int integer()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        int out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    QString name()
    {
        const int length = byte() % 24;
        QString s;
        for (int i = 0; i < length; ++i)
            s.append(QChar(static_cast<char16_t>((byte() << 8) | byte())));
        return s;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using hlmini::SetupImage;
    SetupImage image;
    const std::size_t imageBytes = size < SetupImage::kSize ? size : SetupImage::kSize;
    std::memcpy(image.data(), data, imageBytes);
    Input in{data + imageBytes, size - imageBytes};

    const hlmini::SetupEditValues loaded = hlmini::LoadEditValues(image);

    // Storing what was loaded, unchanged, must itself succeed: every stored name has a
    // Windows-1252 byte for each of its characters.
    SetupImage same = image;
    if (!hlmini::StoreEditValues(same, loaded))
        std::abort();

    hlmini::SetupEditValues values = loaded;
    int* fields[] = {&values.ident, &values.keyCount, &values.blinkDuration, &values.acousticMessages,
                     &values.batteryEnabled, &values.switchOff, &values.storageMethod, &values.largest1,
                     &values.smallest1, &values.promptActive, &values.largest23, &values.smallest23,
                     &values.keyTimeout, &values.promptDuration, &values.intervalCount,
                     &values.promptDuringInterruption};
    while (in.more()) {
        const std::uint8_t what = in.byte();
        if (what < sizeof fields / sizeof fields[0])
            *fields[what] = in.integer();
        else
            values.names[what % SetupImage::kKeyCount] = in.name();
    }
    SetupImage changed = image;
    if (!hlmini::StoreEditValues(changed, values) && changed != image)
        std::abort(); // a refused store leaves the image unchanged
    (void)hlmini::LoadEditValues(changed);
    return 0;
}
