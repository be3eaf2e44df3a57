#include "PictureConverter.h"

namespace movra {
namespace {
// The JPEG-range formats are deprecated in swscale: the plain format with the full range flag
// is the same picture.
AVPixelFormat withoutJpegRange(AVPixelFormat format, bool& fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}
} // namespace

QImage PictureConverter::toImage(const AVFrame* frame, QSize size)
{
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    if (size.isEmpty())
        size = QSize(frame->width, frame->height);
    // Scaling for the screen is done in the same pass; bilinear is as good as the eye can tell
    // there and several times faster than bicubic on a 4K picture.
    const bool scaled = size != QSize(frame->width, frame->height);
    bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat source = withoutJpegRange(AVPixelFormat(frame->format), fullRange);
    // Decoders may change size or pixel format mid-stream; the cached context follows them.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height, source, size.width(),
                                       size.height(), AV_PIX_FMT_RGB32, scaled ? SWS_BILINEAR : SWS_BICUBIC, nullptr,
                                       nullptr, nullptr));
    if (!scaler_)
        return {};
    const int colourSpace = frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(colourSpace), fullRange ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    return image;
}

} // namespace movra
