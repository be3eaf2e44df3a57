/*
 * Implements PrintSystem on libcups. Each call opens its own connection, closed by Connection's
 * destructor, and Destinations frees the printer list it fetched in the same way. choosePrinter
 * takes the user's default destination or else the first listed, then reads the sheet it prints
 * on. submit sends the file at pdfPath to that printer with scaling off and the same sheet named.
 * A service that cannot be reached is reported with its address.
 */
#include "PrintSystem.h"

#include <QSizeF>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cups/cups.h>

namespace {

constexpr int kConnectTimeoutMs = 5000;
// 72 points per inch over 2540 hundredths of a millimetre per inch: a 635 (6.35 mm) margin becomes
// 18 points.
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

// Where the print service is expected: a local socket or a host and port.
QString serviceAddress()
{
    const QString server = QString::fromLocal8Bit(cupsServer());
    // A server starting with '/' is a local socket path and is shown as is; otherwise it is host
    // and IPP port, such as localhost:631.
    return server.startsWith(u'/') ? server : QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

struct Connection {
    http_t* http;
    QString failure; // why the service did not answer
    // A blocking connect over any address family that gives up after kConnectTimeoutMs; a null
    // http marks the failure.
    Connection()
        : http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                            nullptr))
    {
        if (!http)
            failure = QStringLiteral("%1: %2").arg(serviceAddress(), QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~Connection() { httpClose(http); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

struct Destinations {
    cups_dest_t* list = nullptr;
    int count = 0;
    // cupsGetDests2 returns 0 both when there are no printers and when the request failed;
    // choosePrinter tells these apart with cupsLastError.
    explicit Destinations(http_t* http) : count(cupsGetDests2(http, &list)) {}
    ~Destinations() { cupsFreeDests(count, list); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
};

int integerIn(ipp_t* collection, const char* name)
{
    ipp_attribute_t* member = collection ? ippFindAttribute(collection, name, IPP_TAG_INTEGER) : nullptr;
    return member ? ippGetInteger(member, 0) : 0;
}

ipp_t* collectionOf(ipp_attribute_t* attribute)
{
    return attribute && ippGetValueTag(attribute) == IPP_TAG_BEGIN_COLLECTION ? ippGetCollection(attribute, 0)
                                                                              : nullptr;
}

// The printer's own default sheet and margins (its "media-col-default"); false when it states none.
bool readPrinterDefaultMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size)
{
    ipp_t* media = collectionOf(cupsFindDestDefault(http, dest, info, "media-col"));
    // Follows media-col to its media-size collection, whose x- and y-dimension are in hundredths
    // of a millimetre.
    ipp_t* dimensions = media ? collectionOf(ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION)) : nullptr;
    size.width = integerIn(dimensions, "x-dimension");
    size.length = integerIn(dimensions, "y-dimension");
    if (size.width <= 0 || size.length <= 0)
        return false;
    size.left = integerIn(media, "media-left-margin");
    size.right = integerIn(media, "media-right-margin");
    size.top = integerIn(media, "media-top-margin");
    size.bottom = integerIn(media, "media-bottom-margin");
    ipp_attribute_t* name = cupsFindDestDefault(http, dest, info, "media");
    const char* keyword = name ? ippGetString(name, 0, nullptr) : nullptr;
    std::snprintf(size.media, sizeof size.media, "%s", keyword ? keyword : "");
    return true;
}

// The sheet the printer uses unless told otherwise: the user's choice for it, else the printer's default.
// (libcups' own default-media call assumes US Letter when the user has chosen none.)
void readDefaultMedia(http_t* http, cups_dest_t* dest, PrinterChoice& choice)
{
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (!info)
        return;
    const char* chosen = cupsGetOption("media", dest->num_options, dest->options);
    cups_size_t size{};
    // Tried in order, stopping at the first success: the medium the user chose by name, the
    // printer's own default, then libcups' default.
    const bool found = (chosen && cupsGetDestMediaByName(http, dest, info, chosen, 0, &size)) ||
                       readPrinterDefaultMedia(http, dest, info, size) ||
                       cupsGetDestMediaDefault(http, dest, info, 0, &size);
    if (found && size.width > 0 && size.length > 0) {
        choice.media = QString::fromUtf8(size.media);
        // Hundredths of a millimetre to millimetres, e.g. 21000 × 29700 becomes 210 × 297;
        // FuzzyMatch lets a near-standard size be taken as that standard size.
        choice.pageSize = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter, QString(),
                                    QPageSize::FuzzyMatch);
        choice.printableMargins = QMarginsF(size.left * kPointsPerHundredthMm, size.top * kPointsPerHundredthMm,
                                            size.right * kPointsPerHundredthMm, size.bottom * kPointsPerHundredthMm);
    }
    cupsFreeDestInfo(info);
}

class CupsPrintSystem : public PrintSystem {
public:
    PrinterChoice choosePrinter() override
    {
        PrinterChoice choice;
        Connection connection;
        if (!connection.http) {
            choice.outcome = PrinterChoice::Outcome::ServiceDown;
            choice.answer = connection.failure;
            return choice;
        }
        Destinations destinations(connection.http);
        // With no destinations, only an unavailable service or an internal error counts as the
        // service being down; otherwise the choice is returned with no printer named.
        if (destinations.count == 0) {
            const ipp_status_t status = cupsLastError();
            if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) {
                choice.outcome = PrinterChoice::Outcome::ServiceDown;
                choice.answer =
                    QStringLiteral("%1: %2").arg(serviceAddress(), QString::fromUtf8(cupsLastErrorString()));
            }
            return choice;
        }
        // With no name given, cupsGetDest finds the default destination in the list; without one
        // the first listed printer is used.
        cups_dest_t* dest = cupsGetDest(nullptr, nullptr, destinations.count, destinations.list);
        if (!dest)
            dest = &destinations.list[0];
        choice.outcome = PrinterChoice::Outcome::Ready;
        choice.printer = QString::fromUtf8(dest->name);
        // dest points into destinations.list, which stays alive until this method returns, so its
        // media must be read here.
        readDefaultMedia(connection.http, dest, choice);
        return choice;
    }

    QString submit(const PrinterChoice& printer, const QString& pdfPath, const QString& title) override
    {
        Connection connection;
        if (!connection.http)
            return connection.failure;
        // The sheet the page was laid out for, and no fitting to another: the picture keeps its size and place.
        cups_option_t* options = nullptr;
        int count = cupsAddOption("print-scaling", "none", 0, &options);
        if (!printer.media.isEmpty())
            count = cupsAddOption("media", printer.media.toUtf8().constData(), count, &options);
        const int job = cupsPrintFile2(connection.http, printer.printer.toUtf8().constData(),
                                       pdfPath.toLocal8Bit().constData(), title.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        // cupsPrintFile2 returns the new job's id, or 0 on failure; an empty text tells the caller
        // the job was queued.
        return job > 0 ? QString() : QString::fromUtf8(cupsLastErrorString());
    }
};

} // namespace

std::unique_ptr<PrintSystem> makeCupsPrintSystem() { return std::make_unique<CupsPrintSystem>(); }
