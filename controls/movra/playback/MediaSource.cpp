#include "MediaSource.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <thread>

extern "C" {
#include <libavutil/display.h>
}

namespace movra {
namespace {

constexpr int kProbeBytes = 4096;   // enough for the RIFF and QuickTime signatures

bool isSupportedContainer(const AVInputFormat* format) {
    const QByteArray name(format->name);
    return name == "avi" || name.startsWith("mov,");
}

// Tells a damaged AVI or MOV from a file that is no video at all, for the error message.
bool looksLikeVideoFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.read(kProbeBytes);
    if (bytes.isEmpty())
        return false;
    const int size = int(bytes.size());
    bytes.append(QByteArray(AVPROBE_PADDING_SIZE, '\0'));
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = reinterpret_cast<unsigned char*>(bytes.data());
    probe.buf_size = size;
    const AVInputFormat* format = av_probe_input_format(&probe, 1);
    return format && isSupportedContainer(format);
}

int rotationOf(const AVStream* stream) {
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return 0;
    int clockwise = int(std::lround(-counterClockwise)) % 360;
    if (clockwise < 0)
        clockwise += 360;
    return (clockwise + 45) / 90 * 90 % 360;
}

std::vector<FrameIndex::Packet> scanVideoPackets(AVFormatContext* format, int videoStream) {
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = int(i) == videoStream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    std::vector<FrameIndex::Packet> packets;
    PacketPtr packet(av_packet_alloc());
    int64_t last = 0;
    while (av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == videoStream) {
            int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            if (pts == AV_NOPTS_VALUE) {
                // No stamp at all: place it right after the previous frame.
                pts = dts = last + std::max<int64_t>(packet->duration, 1);
            }
            last = pts;
            packets.push_back({pts, dts, (packet->flags & AV_PKT_FLAG_KEY) != 0});
        }
        av_packet_unref(packet.get());
    }
    return packets;
}

} // namespace

MediaError openContainer(const QString& path, FormatPtr& format) {
    if (path.isEmpty())
        return MediaError::NoFileName;
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return MediaError::FileNotFound;
    AVFormatContext* raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_open_input(&raw, name.constData(), nullptr, nullptr) < 0)
        return looksLikeVideoFile(path) ? MediaError::DamagedFile : MediaError::NotAMediaFile;
    format.reset(raw);
    if (!isSupportedContainer(format->iformat))
        return MediaError::NotAMediaFile;
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return MediaError::DamagedFile;
    if (format->nb_streams == 0)
        return MediaError::DamagedFile;
    return MediaError::None;
}

int videoDecodeThreads() {
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

MediaError openDecoder(const AVFormatContext* format, int stream, int threads, CodecPtr& codec) {
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return MediaError::UnsupportedCodec;
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0)
        return MediaError::UnsupportedCodec;
    codec->pkt_timebase = format->streams[stream]->time_base;
    codec->thread_count = threads;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return MediaError::UnsupportedCodec;
    return MediaError::None;
}

ProbeResult probeMedia(const QString& path) {
    ProbeResult result;
    FormatPtr format;
    result.error = openContainer(path, format);
    if (result.error != MediaError::None)
        return result;

    MediaInfo& info = result.info;
    info.streamCount = int(format->nb_streams);
    info.videoStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (info.videoStream < 0) {
        result.error = MediaError::NoVideoStream;
        return result;
    }
    const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, info.videoStream, nullptr, 0);
    info.audioStream = audio >= 0 && avcodec_find_decoder(format->streams[audio]->codecpar->codec_id) ? audio : -1;

    CodecPtr codec;
    result.error = openDecoder(format.get(), info.videoStream, 1, codec);
    if (result.error != MediaError::None)
        return result;

    const AVStream* video = format->streams[info.videoStream];
    info.width = video->codecpar->width;
    info.height = video->codecpar->height;
    if (info.width <= 0 || info.height <= 0) {
        result.error = MediaError::DamagedFile;
        return result;
    }
    info.rotationDegrees = rotationOf(video);
    const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;

    info.frames = FrameIndex(scanVideoPackets(format.get(), info.videoStream),
                             video->time_base.num, video->time_base.den);
    if (info.frames.count() == 0) {
        result.error = MediaError::DamagedFile;
        return result;
    }
    info.zeroUs = av_rescale_q(info.frames.firstPts(), video->time_base, AVRational{1, 1000000});

    // The end is where the longer of sound and picture ends; never before the last frame has shown.
    const int last = info.frames.count() - 1;
    const int64_t frameUs = info.frameRate > 0 ? int64_t(1e6 / info.frameRate) : 40000;
    const int64_t videoEndUs = info.frames.timeUs(last) + frameUs;
    info.durationUs = format->duration != AV_NOPTS_VALUE && format->duration > 0
                          ? std::max(format->duration, info.frames.timeUs(last) + 1)
                          : videoEndUs;
    if (info.frameRate <= 0)
        info.frameRate = info.frames.count() * 1e6 / double(info.durationUs);
    return result;
}

} // namespace movra
