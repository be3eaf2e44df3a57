#pragma once
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <memory>

// The printer the Print command prints on, or why there is none.
struct PrinterChoice {
    enum class Outcome { Ready, NoPrinter, ServiceDown };
    Outcome outcome = Outcome::NoPrinter;
    QString printer;                   // the print queue's name
    QPageSize pageSize{QPageSize::A4}; // the printer's default sheet
    QString media;                     // the print system's name for that sheet
    QMarginsF printableMargins;        // points along each edge of the sheet the printer cannot print on
    QString answer;                    // the print system's own words when it is down
};

// The print system as the Print command sees it; tests put a stand-in in its place.
class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // The default printer, or the first one when printers exist but none is the default.
    virtual PrinterChoice choosePrinter() = 0;
    // Hands a PDF document laid out on the chosen printer's sheet to that printer, unscaled, as a job named
    // `title`. Empty when the printer took the job, otherwise the print system's answer.
    virtual QString submit(const PrinterChoice& printer, const QString& pdfPath, const QString& title) = 0;
};

// The desktop's print system (CUPS).
std::unique_ptr<PrintSystem> makeCupsPrintSystem();
