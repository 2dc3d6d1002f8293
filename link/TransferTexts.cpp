/*
 * Builds the German messages for failed and slow transfers: a headline for each failure code, the
 * reason a port would not open, the system's error for a failed line, and advice for slow lines.
 * PortFailureText and LineFailureText put a headline and, when there is one, its reason in one
 * box, with a blank line between them.
 */
#include "link/TransferTexts.h"

#include "link/DeviceAddress.h"
#include "link/SerialPorts.h"
#include "link/TransferJob.h"

#include <cstring>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace hl {

QString TransferFailureText(int code)
{
    switch (code) {
    case TR_LINE_ERROR: return QStringLiteral("Schnittstellenfehler");
    case TR_PORT_ERROR: return QStringLiteral("Schnittstelle kann nicht geöffnet werden");
    case TR_CHECK_ERROR: return QStringLiteral("Fehler Checksumme");
    // Any other code gets an empty text, so TransferReply::failureText adds no setup note to it
    // either.
    default: return {};
    }
}

namespace {

// The login name to put into the command that adds this user to a group.
QString userName()
{
    // getpwuid_r writes the entry's strings into this buffer. A failed lookup, or no entry for the
    // effective user, leaves the command with the fixed word below.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("BENUTZER");
}

} // namespace

QString OpenErrorText(OpenError error, const std::string& device, const std::string& detail)
{
    const QString words = QString::fromStdString(detail);
    switch (error) {
    case OpenError::None: return {};
    case OpenError::Missing: return QStringLiteral("Das Gerät gibt es nicht, oder es lässt sich nicht öffnen.");
    case OpenError::InUse: return QStringLiteral("Die Schnittstelle wird von einem anderen Programm benutzt.");
    case OpenError::NoPermission: {
        // The group is looked up for the port being opened, and the user's login name goes into
        // the adduser command, so the command can be pasted as it stands.
        const QString group = QString::fromStdString(SerialPortGroup(device));
        return QStringLiteral("Keine Berechtigung für die Schnittstelle: der Benutzer muss in der Gruppe %1 sein "
                              "(sudo adduser %2 %1, danach neu anmelden).")
            .arg(group, userName());
    }
    case OpenError::Refused: {
        const QString text = QStringLiteral("Die Schnittstelle lässt sich nicht auf 9600 Baud, 8N1 einstellen.");
        // The server's own words, when the open detail holds any, say which settings it did not
        // confirm; without them the sentence ends after the settings.
        return words.isEmpty() ? text : text + QStringLiteral(" Vom Seriell-Server nicht bestätigt: %1.").arg(words);
    }
    case OpenError::Invalid: return QStringLiteral("Ungültige Geräteangabe.");
    case OpenError::UnknownHost: return QStringLiteral("Der Rechnername ist unbekannt.");
    case OpenError::ConnectionRefused:
        return QStringLiteral("Der Rechner lehnt die Verbindung ab: an diesem Port ist kein Seriell-Server.");
    case OpenError::Unreachable: return QStringLiteral("Der Rechner ist im Netz nicht erreichbar.");
    case OpenError::TimedOut: return QStringLiteral("Der Rechner antwortet nicht (Zeitüberschreitung).");
    case OpenError::SpeaksTelnet: {
        // For a network address, the suggested device is the same address with its kind switched
        // to RFC 2217. A device that does not parse, or is not a network one, gets the generic
        // HOST:PORT form.
        std::optional<DeviceAddress> address = DeviceAddress::Parse(device);
        QString telnetDevice = QStringLiteral("rfc2217://HOST:PORT");
        if (address && address->network()) {
            address->kind = DeviceAddress::Kind::Rfc2217;
            telnetDevice = QString::fromStdString(address->name());
        }
        return QStringLiteral("Der Server spricht Telnet (RFC 2217): %1 verwenden").arg(telnetDevice);
    }
    case OpenError::ServerMessage: return QStringLiteral("Der Seriell-Server meldet: %1").arg(words);
    }
    // Reached only for a value outside the enumerators handled above.
    return {};
}

QString SystemErrorText(int systemError)
{
    if (systemError == 0)
        return {};
    char buffer[256];
    // strerrorname_np gives null for a number it does not know, and the decimal number is shown
    // instead. The message itself is the pointer that strerror_r returns, which need not be the
    // buffer.
    const char* name = ::strerrorname_np(systemError);
    return QStringLiteral("Meldung des Systems: %1 (%2)")
        .arg(QString::fromLocal8Bit(::strerror_r(systemError, buffer, sizeof buffer)),
             name ? QString::fromLatin1(name) : QString::number(systemError));
}

QString LineFailureText(int systemError)
{
    const QString why = SystemErrorText(systemError);
    const QString failure = TransferFailureText(TR_LINE_ERROR);
    // With 0 the box is the headline alone: LineFailureText(0) gives just "Schnittstellenfehler".
    return why.isEmpty() ? failure : failure + QStringLiteral("\n\n") + why;
}

QString PortFailureText(OpenError error, const std::string& device, const std::string& detail)
{
    const QString why = OpenErrorText(error, device, detail);
    const QString failure = TransferFailureText(TR_PORT_ERROR);
    // OpenError::None yields no reason, so the box is the headline alone.
    return why.isEmpty() ? failure : failure + QStringLiteral("\n\n") + why;
}

QString PortAdviceText(int comNumber, const std::string& device)
{
    // comNumber is printed as given and is not range-checked here.
    return QStringLiteral("Schnittstelle COM%1, Gerät %2.\nBitte prüfen: Ist das Terminal eingeschaltet und das Kabel "
                          "an beiden Enden gesteckt? Hängt es an einem anderen Anschluss, diesen unter \"Schnittstelle\" > "
                          "\"COM einstellen\" wählen.")
        .arg(comNumber)
        .arg(QString::fromStdString(device));
}

QString IncompleteSetupText()
{
    return QStringLiteral("Das Setup wurde nur zum Teil übertragen: der Horalux-Dere enthält jetzt ein "
                          "unvollständiges Setup. Das Setup muss erneut übertragen werden.");
}

QString SlowEchoText(std::chrono::steady_clock::duration echo, bool network)
{
    // Adding half a millisecond before truncating rounds to the nearest millisecond: 2.4 ms
    // becomes 2900 µs, hence 2 ms, and 2.6 ms becomes 3100 µs, hence 3 ms.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(echo + std::chrono::microseconds(500));
    if (network)
        return QStringLiteral("Langsame Schnittstelle: ein Echo über das Netz braucht %1 ms statt etwa 2 ms, "
                              "Übertragungen dauern ein Vielfaches. Jedes Befehlsbyte wartet auf sein Echo.")
            .arg(ms.count());
    return QStringLiteral("Langsame Schnittstelle: ein Echo braucht %1 ms statt etwa 2 ms, Übertragungen dauern "
                          "ein Vielfaches. Bei einem USB-Seriell-Adapter den Latenz-Timer auf 1 ms stellen.")
        .arg(ms.count());
}

QString SlowAnswerText(std::chrono::steady_clock::duration delay)
{
    // Rounded to whole milliseconds the same way as in SlowEchoText.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(delay + std::chrono::microseconds(500));
    return QStringLiteral("Langsame Schnittstelle: der Seriell-Server hält kurze Antworten %1 ms zurück "
                          "(Nagle-Algorithmus), Übertragungen dauern ein Vielfaches.")
        .arg(ms.count());
}

QString SlowAnswerHowTo()
{
    return QStringLiteral("Den Seriell-Server jedes Paket sofort senden lassen: ser2net mit tcp(nodelay) im "
                          "accepter (accepter: tcp(nodelay),7000 bzw. telnet(rfc2217),tcp(nodelay),7001), "
                          "danach ser2net neu starten; bei Geräteservern Nagle aus bzw. TCP_NODELAY an.");
}

QString SlowEchoHowTo(bool network)
{
    // A network device gets advice about the server and the network path. Otherwise the text
    // covers the adapter's latency timer, both permanently through the rules file and at once with
    // a command written for ttyUSB0.
    if (network)
        return QStringLiteral("Den Seriell-Server jedes Byte sofort senden lassen (ser2net: chardelay: false, "
                              "bei Geräteservern Packing/Paketbildung aus). Über ein langsames Netz (WAN, VPN) "
                              "das Terminal von einem PC an seinem Standort abfragen, z.B. mit hlctl.");
    return QStringLiteral("Dauerhaft: die Udev-Regel 99-horalux-latency.rules der Programme installieren und den "
                          "Adapter neu einstecken. Sofort (als root): "
                          "echo 1 > /sys/bus/usb-serial/devices/ttyUSB0/latency_timer");
}

} // namespace hl
