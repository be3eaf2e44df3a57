#include "PrintSystem.h"

#include <QSizeF>
#include <cups/cups.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

struct Connection {
    http_t* http;
    Connection() : http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                     kConnectTimeoutMs, nullptr)) {}
    ~Connection() { httpClose(http); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

struct Destinations {
    cups_dest_t* list = nullptr;
    int count = 0;
    explicit Destinations(http_t* http) : count(cupsGetDests2(http, &list)) {}
    ~Destinations() { cupsFreeDests(count, list); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
};

// The sheet the printer uses unless told otherwise, and the strips along its edges it cannot print on.
void readDefaultMedia(http_t* http, cups_dest_t* dest, PrinterChoice& choice)
{
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (!info)
        return;
    cups_size_t size{};
    if (cupsGetDestMediaDefault(http, dest, info, 0, &size) && size.width > 0 && size.length > 0) {
        choice.pageSize = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                                    QString::fromUtf8(size.media), QPageSize::FuzzyMatch);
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
            choice.answer = QString::fromLocal8Bit(std::strerror(errno));
            return choice;
        }
        Destinations destinations(connection.http);
        if (destinations.count == 0) {
            const ipp_status_t status = cupsLastError();
            if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) {
                choice.outcome = PrinterChoice::Outcome::ServiceDown;
                choice.answer = QString::fromUtf8(cupsLastErrorString());
            }
            return choice;
        }
        cups_dest_t* dest = cupsGetDest(nullptr, nullptr, destinations.count, destinations.list);
        if (!dest)
            dest = &destinations.list[0];
        choice.outcome = PrinterChoice::Outcome::Ready;
        choice.printer = QString::fromUtf8(dest->name);
        readDefaultMedia(connection.http, dest, choice);
        return choice;
    }

    QString submit(const QString& printer, const QString& pdfPath, const QString& title) override
    {
        Connection connection;
        if (!connection.http)
            return QString::fromLocal8Bit(std::strerror(errno));
        const int job = cupsPrintFile2(connection.http, printer.toUtf8().constData(),
                                       pdfPath.toLocal8Bit().constData(), title.toUtf8().constData(), 0, nullptr);
        return job > 0 ? QString() : QString::fromUtf8(cupsLastErrorString());
    }
};

} // namespace

std::unique_ptr<PrintSystem> makeCupsPrintSystem()
{
    return std::make_unique<CupsPrintSystem>();
}
