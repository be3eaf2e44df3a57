/*
 * Reads the video corpus manifest and offers helpers for checking pictures. It turns a
 * tab-separated manifest into clips with their expected frame count and duration. It reads a
 * 16-bit barcode from the bottom strip of a picture, decodes a chosen frame directly with FFmpeg,
 * and compares two pictures by their mean channel difference.
 */
#include "VideoCorpus.h"

#include <QFile>
#include <QTextStream>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Columns are found by their names in the header row, so their order in the manifest does not
// matter. A manifest that cannot be opened gives an empty list.
QList<CorpusClip> readVideoCorpus()
{
    const QString folder = QStringLiteral(LUMORA_TESTDATA_DIR "/video/");
    QFile file(folder + "manifest.tsv");
    QList<CorpusClip> clips;
    if (!file.open(QIODevice::ReadOnly))
        return clips;
    QTextStream in(&file);
    const QStringList header = in.readLine().split(u'\t');
    const int path = int(header.indexOf("path")), expect = int(header.indexOf("expect"));
    const int frames = int(header.indexOf("frames")), duration = int(header.indexOf("duration_ms"));
    while (!in.atEnd()) {
        const QStringList row = in.readLine().split(u'\t');
        // A row whose field count differs from the header's, such as a blank line, is skipped.
        if (row.size() != header.size())
            continue;
        CorpusClip clip;
        clip.name = row[path];
        clip.path = folder + row[path];
        clip.expect = row[expect];
        bool ok = false;
        clip.frames = row[frames].toInt(&ok);
        // A frame count or duration that is not a number becomes -1.
        if (!ok)
            clip.frames = -1;
        clip.durationMs = row[duration].toInt(&ok);
        if (!ok)
            clip.durationMs = -1;
        clips << clip;
    }
    return clips;
}

int readBarcode(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const int w = picture.width(), h = picture.height();
    // The strip is at least 8 pixels high, or an eighth of the height if that is more, and its
    // width is split into 16 cells with bit 0 at the left. Each cell is sampled at its centre,
    // halfway up the strip. For 160x120 the strip is 15 high and a cell 10 wide, so bit 3 is read
    // at (35, 113) and is set if that pixel is brighter than grey 128.
    const int barHeight = std::max(8, h / 8), cellWidth = w / 16;
    int value = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const QRgb pixel = picture.pixel(bit * cellWidth + cellWidth / 2, h - barHeight / 2);
        if (qGray(pixel) > 128)
            value |= 1 << bit;
    }
    return value;
}

// Counts decoded video frames from 0 and converts the one numbered wanted to RGB32. It gives a
// null image if the file cannot be opened, has no decodable video, or ends before that frame.
QImage referenceFrame(const QString& path, int wanted)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return {};
    QImage result;
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (context && avcodec_parameters_to_context(context, format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(context, codec, nullptr) >= 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        int decoded = 0;
        bool draining = false;
        // Each pass feeds at most one packet and then takes every frame that is ready. At the end
        // of input a null packet flushes the decoder, and the loop stops once it reports
        // AVERROR_EOF.
        while (result.isNull()) {
            if (!draining) {
                if (av_read_frame(format, packet) < 0) {
                    draining = true;
                    avcodec_send_packet(context, nullptr);
                } else {
                    if (packet->stream_index == stream)
                        avcodec_send_packet(context, packet);
                    av_packet_unref(packet);
                }
            }
            int status = 0;
            while ((status = avcodec_receive_frame(context, frame)) >= 0) {
                if (decoded++ == wanted && result.isNull()) {
                    // Decoded with the plain bicubic RGB conversion, as the ffmpeg tool does.
                    SwsContext* sws =
                        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                       frame->height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
                    QImage image(frame->width, frame->height, QImage::Format_RGB32);
                    uint8_t* planes[4] = {image.bits()};
                    int strides[4] = {int(image.bytesPerLine())};
                    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
                    sws_freeContext(sws);
                    result = image;
                }
                av_frame_unref(frame);
            }
            if (draining && status == AVERROR_EOF)
                break;
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return result;
}

double meanDifference(const QImage& a, const QImage& b)
{
    // Different sizes or a null picture give 255, the largest possible mean.
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                     std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    // This is the mean absolute difference per channel and pixel, from 0 to 255. On a 1x1 picture,
    // a difference of 30 in red alone gives 30 / 3 = 10.
    return total / (3.0 * x.width() * x.height());
}
