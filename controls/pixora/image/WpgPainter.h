#pragma once
#include <librevenge/librevenge.h>

#include <QBrush>
#include <QImage>
#include <QPen>

#include <memory>

class QPainter;
class QPainterPath;

namespace pixora::wpg {

// Draws what libwpg reports onto a QImage of the page at 96 dpi: shapes with the current
// stroke and fill style, embedded bitmaps where they are placed. Text and tables do not
// occur in WPG files and are ignored.
class WpgPainter : public librevenge::RVNGDrawingInterface {
public:
    WpgPainter();
    ~WpgPainter() override;

    // kImageOk, or the error that stopped the page (too large, too much drawing).
    int errorCode() const { return errorCode_; }
    // The page drawn, once endPage() has run; null when there was none.
    QImage takePage() { return std::move(page_); }
    // The one bitmap of a page that holds nothing else, shown at its own pixel size.
    const QImage& soleBitmap() const { return soleBitmap_; }
    bool pageIsSoleBitmap() const { return bitmapCount_ == 1 && shapeCount_ == 0 && !soleBitmap_.isNull(); }

    void startPage(const librevenge::RVNGPropertyList& properties) override;
    void endPage() override;
    void setStyle(const librevenge::RVNGPropertyList& properties) override;
    void drawRectangle(const librevenge::RVNGPropertyList& properties) override;
    void drawEllipse(const librevenge::RVNGPropertyList& properties) override;
    void drawPolygon(const librevenge::RVNGPropertyList& properties) override;
    void drawPolyline(const librevenge::RVNGPropertyList& properties) override;
    void drawPath(const librevenge::RVNGPropertyList& properties) override;
    void drawGraphicObject(const librevenge::RVNGPropertyList& properties) override;

    void startDocument(const librevenge::RVNGPropertyList&) override {}
    void endDocument() override {}
    void setDocumentMetaData(const librevenge::RVNGPropertyList&) override {}
    void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override {}
    void startMasterPage(const librevenge::RVNGPropertyList&) override {}
    void endMasterPage() override {}
    void startLayer(const librevenge::RVNGPropertyList&) override {}
    void endLayer() override {}
    void startEmbeddedGraphics(const librevenge::RVNGPropertyList&) override {}
    void endEmbeddedGraphics() override {}
    void openGroup(const librevenge::RVNGPropertyList&) override {}
    void closeGroup() override {}
    void drawConnector(const librevenge::RVNGPropertyList&) override {}
    void startTextObject(const librevenge::RVNGPropertyList&) override {}
    void endTextObject() override {}
    void startTableObject(const librevenge::RVNGPropertyList&) override {}
    void openTableRow(const librevenge::RVNGPropertyList&) override {}
    void closeTableRow() override {}
    void openTableCell(const librevenge::RVNGPropertyList&) override {}
    void closeTableCell() override {}
    void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override {}
    void endTableObject() override {}
    void insertTab() override {}
    void insertSpace() override {}
    void insertText(const librevenge::RVNGString&) override {}
    void insertLineBreak() override {}
    void insertField(const librevenge::RVNGPropertyList&) override {}
    void openOrderedListLevel(const librevenge::RVNGPropertyList&) override {}
    void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override {}
    void closeOrderedListLevel() override {}
    void closeUnorderedListLevel() override {}
    void openListElement(const librevenge::RVNGPropertyList&) override {}
    void closeListElement() override {}
    void defineParagraphStyle(const librevenge::RVNGPropertyList&) override {}
    void openParagraph(const librevenge::RVNGPropertyList&) override {}
    void closeParagraph() override {}
    void defineCharacterStyle(const librevenge::RVNGPropertyList&) override {}
    void openSpan(const librevenge::RVNGPropertyList&) override {}
    void closeSpan() override {}
    void openLink(const librevenge::RVNGPropertyList&) override {}
    void closeLink() override {}

private:
    bool drawing() const { return painter_ != nullptr; }
    // Charges the work of painting a shape with this outline (in page pixels); false, and
    // the page stopped with the too-large error, once the work budget is spent.
    bool charge(const QPainterPath& outline, bool fill);
    bool spend(qint64 units);
    void applyStyle(bool fill);

    QImage page_;
    std::unique_ptr<QPainter> painter_;
    QPen pen_{Qt::black};
    QBrush brush_{Qt::NoBrush};
    QImage soleBitmap_;
    int bitmapCount_ = 0;
    int shapeCount_ = 0;
    int errorCode_ = 0;
    bool pageSeen_ = false;
    qint64 workLeft_;
};

} // namespace pixora::wpg
