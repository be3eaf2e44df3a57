#include "Palettes.h"

#include <libimagequant.h>
#include <memory>

namespace pixora {

namespace {

// Best quality the quantiser offers at a speed that keeps a 12-megapixel picture well under a second.
constexpr int kQuantiserSpeed = 3;
constexpr int kOpaqueAlpha = 255;
constexpr int kAlphaThreshold = 128;

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T> using LiqPtr = std::unique_ptr<T, LiqDeleter>;

} // namespace

QList<QRgb> fixedPalette()
{
    constexpr int kStep = 255 / (kFixedLevelsPerChannel - 1);
    QList<QRgb> colours;
    for (int r = 0; r < kFixedLevelsPerChannel; ++r)
        for (int g = 0; g < kFixedLevelsPerChannel; ++g)
            for (int b = 0; b < kFixedLevelsPerChannel; ++b)
                colours.append(qRgb(r * kStep, g * kStep, b * kStep));
    return colours;
}

QList<QRgb> grayscalePalette()
{
    QList<QRgb> colours;
    for (int level = 0; level < 256; ++level)
        colours.append(qRgb(level, level, level));
    return colours;
}

std::optional<QList<QRgb>> optimizedPalette(const QImage& image, int maxColours)
{
    // The quantiser reads RGBA bytes; alpha is made all-or-nothing so that see-through pixels get at most one
    // palette entry of their own, which is left out of the result.
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull() || rgba.width() == 0)
        return std::nullopt;
    if (image.hasAlphaChannel()) {
        for (int y = 0; y < rgba.height(); ++y) {
            uchar* line = rgba.scanLine(y);
            for (int x = 0; x < rgba.width(); ++x)
                line[4 * x + 3] = line[4 * x + 3] < kAlphaThreshold ? 0 : kOpaqueAlpha;
        }
    }
    std::vector<unsigned char*> rows(size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        rows[size_t(y)] = rgba.scanLine(y);

    LiqPtr<liq_attr> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK
        || liq_set_speed(attr.get(), kQuantiserSpeed) != LIQ_OK)
        return std::nullopt;
    LiqPtr<liq_image> input(liq_image_create_rgba_rows(attr.get(), reinterpret_cast<void**>(rows.data()),
                                                       rgba.width(), rgba.height(), 0));
    if (!input)
        return std::nullopt;
    liq_result* rawResult = nullptr;
    if (liq_image_quantize(input.get(), attr.get(), &rawResult) != LIQ_OK)
        return std::nullopt;
    LiqPtr<liq_result> result(rawResult);
    const liq_palette* palette = liq_get_palette(result.get());
    if (!palette)
        return std::nullopt;
    QList<QRgb> colours;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        if (c.a >= kAlphaThreshold)
            colours.append(qRgb(c.r, c.g, c.b));
    }
    if (colours.isEmpty())
        colours.append(qRgb(0, 0, 0));   // a wholly see-through picture still needs one colour
    return colours;
}

} // namespace pixora
