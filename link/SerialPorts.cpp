#include "link/SerialPorts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace hl {

namespace fs = std::filesystem;

namespace {

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// Natural order: runs of digits compare by value, so ttyS2 comes before ttyS10.
bool naturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie])))
                ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je])))
                ++je;
            std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

// The maker and product of the USB device above a tty's device in sysfs; empty for a port
// that is no USB device.
std::string usbDescription(const fs::path& sysClassTty, const std::string& name)
{
    std::error_code ec;
    fs::path dir = fs::canonical(sysClassTty / name / "device", ec);
    if (ec)
        return {};
    // The interface is the tty's device (ACM) or its parent (usb-serial's port); the USB
    // device that holds the descriptor strings is one or two levels above.
    for (int up = 0; up < 4 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", ec))
            continue;
        const std::string maker = firstLine(dir / "manufacturer");
        const std::string product = firstLine(dir / "product");
        if (maker.empty() || product.rfind(maker, 0) == 0)
            return product;
        return product.empty() ? maker : maker + ' ' + product;
    }
    return {};
}

// Whether the kernel has a tty with hardware behind it: a device link, and for the legacy
// 8250 ports (ttyS0..ttyS31 exist whether or not a UART is there) a detected UART type.
bool hasHardware(const fs::path& sysClassTty, const std::string& name)
{
    std::error_code ec;
    if (!fs::exists(sysClassTty / name / "device", ec))
        return false;
    if (name.rfind("ttyS", 0) == 0) {
        const std::string type = firstLine(sysClassTty / name / "type");
        return !type.empty() && type != "0";
    }
    return true;
}

bool mayOpen(const fs::path& path) { return ::access(path.c_str(), R_OK | W_OK) == 0 || errno != EACCES; }

} // namespace

std::vector<SerialPortInfo> ListSerialPorts(const std::string& root)
{
    const fs::path base = root.empty() ? fs::path("/") : fs::path(root);
    const fs::path dev = base / "dev";
    const fs::path sysClassTty = base / "sys/class/tty";
    std::vector<SerialPortInfo> ports;
    std::set<std::string> named; // kernel names already listed under a stable name
    std::error_code ec;

    std::vector<std::string> byId;
    for (fs::directory_iterator it(dev / "serial/by-id", ec), end; !ec && it != end; it.increment(ec))
        byId.push_back(it->path().filename().string());
    std::sort(byId.begin(), byId.end());
    const fs::path realDev = byId.empty() ? fs::path() : fs::canonical(dev, ec);
    for (const std::string& link : byId) {
        const fs::path target = fs::canonical(dev / "serial/by-id" / link, ec);
        if (ec || target.parent_path() != realDev)
            continue; // dangling, or leads outside /dev
        const std::string name = target.filename().string();
        named.insert(name);
        ports.push_back({"/dev/serial/by-id/" + link, "/dev/" + name, usbDescription(sysClassTty, name),
                         mayOpen(target)});
    }

    std::vector<std::string> others;
    ec.clear();
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code exists;
        if (!named.count(name) && hasHardware(sysClassTty, name) && fs::exists(dev / name, exists))
            others.push_back(name);
    }
    std::sort(others.begin(), others.end(), naturalLess);
    for (const std::string& name : others)
        ports.push_back({"/dev/" + name, "/dev/" + name, usbDescription(sysClassTty, name), mayOpen(dev / name)});
    return ports;
}

QString SerialPortLabel(const SerialPortInfo& port)
{
    const QString kernelName = QString::fromStdString(fs::path(port.device).filename().string());
    QString label = port.description.empty()
                        ? kernelName
                        : QStringLiteral("%1 (%2)").arg(QString::fromStdString(port.description), kernelName);
    if (!port.accessible)
        label += QStringLiteral(" – kein Zugriff, Gruppe %1").arg(QString::fromStdString(SerialPortGroup(port.device)));
    return label;
}

std::string SerialPortGroup(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_gid == 0)
        return "dialout";
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return "dialout";
    return found->gr_name;
}

} // namespace hl
