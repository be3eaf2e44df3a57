/*
 * Runs a video's bytes through the opening path, then decodes as playback would. It decodes from
 * the first frame's seek point and again from the middle frame's. Each run stops at its first
 * picture or after kMostPackets packets of the video stream.
 */
#include "OpenVideoCheck.h"

#include "MediaSource.h"
#include "PictureConverter.h"

namespace {

using namespace movra;

// Enough packets for a keyframe's group in the test clips; hostile files get no further.
constexpr int kMostPackets = 64;

// Decodes from a seek point until the first picture comes out; how many came (0 or 1).
int decodeFrom(AVFormatContext* format, int stream, AVCodecContext* codec, int64_t dts, PictureConverter& converter)
{
    // When the seek fails, it falls back to byte position 0.
    if (av_seek_frame(format, stream, dts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec);
    PacketPtr packet(av_packet_alloc());
    FramePtr picture(av_frame_alloc());
    for (int read = 0; read < kMostPackets;) {
        const bool ended = av_read_frame(format, packet.get()) < 0;
        // Packets of other streams are dropped and do not count towards the limit.
        if (!ended && packet->stream_index != stream) {
            av_packet_unref(packet.get());
            continue;
        }
        ++read;
        // At end of input a null packet drains the decoder, so pictures it still holds can come
        // out.
        avcodec_send_packet(codec, ended ? nullptr : packet.get());
        av_packet_unref(packet.get());
        if (avcodec_receive_frame(codec, picture.get()) >= 0)
            return converter.toImage(picture.get()).isNull() ? 0 : 1;
        if (ended)
            break;
    }
    return 0;
}

} // namespace

VideoOpenCheck openVideoBytes(QByteArrayView bytes)
{
    VideoOpenCheck check;
    std::unique_ptr<FileInput> input = FileInput::fromBytes(bytes);
    if (!input) {
        check.error = MediaError::DamagedFile;
        return check;
    }
    OpenedMedia opened = openMedia(std::move(input), QStringLiteral("input"));
    check.error = opened.error;
    if (opened.error != MediaError::None)
        return check;
    const FrameIndex& index = opened.info.frames;
    check.frames = index.count();
    AVFormatContext* format = opened.container.format.get();
    CodecPtr codec;
    // A decoder that fails to open leaves error as None with no pictures.
    if (openDecoder(format, opened.info.videoStream, 1, codec) != MediaError::None)
        return check;
    PictureConverter converter;
    // With an empty index both passes start from frame 0.
    for (int frame : {0, index.count() / 2})
        check.pictures +=
            decodeFrom(format, opened.info.videoStream, codec.get(), index.seekPointFor(frame).dts, converter);
    return check;
}
