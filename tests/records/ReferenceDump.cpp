// For the reference comparison: reads .hld images, decodes them as the read command does and
// writes, for each FILE, FILE.out: the 59492 bytes of the image after decoding, then the
// export header and rows.
//   readout_reference_dump NOW FILE...   (NOW: seconds since 1970 for undated corrections)
#include "records/DataImage.h"
#include "records/ExportLines.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NOW FILE...\n", argv[0]);
        return 2;
    }
    const std::time_t now = static_cast<std::time_t>(std::strtoll(argv[1], nullptr, 10));
    for (int a = 2; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() != static_cast<std::size_t>(records::DataImage::kSize)) {
            std::fprintf(stderr, "%s: not an image\n", argv[a]);
            return 2;
        }
        records::DataImage image;
        std::copy(bytes.begin(), bytes.end(), image.data());
        if (image.eventRecording())
            image.DecodeEvents();
        const QByteArray text = records::ExportHeader() + records::ExportRows(image, now);
        std::ofstream out(std::string(argv[a]) + ".out", std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), records::DataImage::kSize);
        out.write(text.constData(), text.size());
        if (!out) {
            std::fprintf(stderr, "%s.out: cannot write\n", argv[a]);
            return 2;
        }
    }
    return 0;
}
