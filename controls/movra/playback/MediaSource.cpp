#include "MediaSource.h"

#include "LeadingPictures.h"
#include "QuickTimeTables.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/intreadwrite.h>
}

namespace movra {
namespace {

constexpr int kProbeBytes = 4096; // enough for the RIFF and QuickTime signatures

// The largest picture shown: the sides of FFmpeg's own sanity check, and no more pixels than DCI 8K
// (8192x4320), so that the few pictures in flight stay well within memory.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = 8192 * 4320;
// The most index entries a file may ask for (several hours at 60 frames a second, with sound),
// and never more than it has bytes: every sample takes at least one. Tables that declare more
// cost memory and time out of all proportion to the file.
constexpr int64_t kMaxIndexEntries = 4'000'000;
// Frame times beyond this (about 30 years) are damage, and could overflow the sums made of them.
constexpr int64_t kMaxMediaUs = int64_t(1) << 50;

int64_t indexBudget(const FileInput& input) { return std::min(kMaxIndexEntries, input.size()); }

int64_t indexEntries(const AVFormatContext* format)
{
    int64_t entries = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        entries += avformat_index_get_entries_count(format->streams[i]);
    return entries;
}

bool pictureSizeAllowed(int width, int height)
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide && int64_t(width) * height <= kMaxPicturePixels;
}

bool isSupportedContainer(const AVInputFormat* format)
{
    const QByteArray name(format->name);
    return name == "avi" || name.startsWith("mov,");
}

bool isQuickTime(const AVFormatContext* format) { return QByteArray(format->iformat->name).startsWith("mov,"); }

// Tells a damaged AVI or MOV from a file that is no video at all, for the error message.
bool looksLikeVideoFile(const QByteArray& start)
{
    if (start.isEmpty())
        return false;
    const int size = int(start.size());
    QByteArray bytes = start + QByteArray(AVPROBE_PADDING_SIZE, '\0');
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = reinterpret_cast<unsigned char*>(bytes.data());
    probe.buf_size = size;
    const AVInputFormat* format = av_probe_input_format(&probe, 1);
    return format && isSupportedContainer(format);
}

int rotationOf(const AVStream* stream)
{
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

// The palette a packet brings (FFmpeg attaches the container's palette to the first packet it reads,
// and a changed one to the packet after the change); empty when it brings none.
QByteArray paletteOf(const AVPacket* packet)
{
    size_t size = 0;
    const uint8_t* palette = av_packet_get_side_data(packet, AV_PKT_DATA_PALETTE, &size);
    return palette && size == AVPALETTE_SIZE ? QByteArray(reinterpret_cast<const char*>(palette), qsizetype(size))
                                             : QByteArray();
}

// An AVI's palette sits at the end of its bitmap header (FFmpeg's extradata), as blue, green, red
// and a spare byte for each colour; read as FFmpeg's AVI reader does, fully opaque.
QByteArray aviHeaderPalette(const AVCodecParameters* video)
{
    if (video->format != AV_PIX_FMT_PAL8 || video->extradata_size <= 0 || video->bits_per_coded_sample <= 0 ||
        video->bits_per_coded_sample > 8)
        return {};
    const int bytes = std::min((1 << video->bits_per_coded_sample) * 4, video->extradata_size);
    const uint8_t* source = video->extradata + video->extradata_size - bytes;
    constexpr char kBottomUp[] = "BottomUp";
    if (source - video->extradata >= int(sizeof kBottomUp) &&
        std::memcmp(video->extradata + video->extradata_size - sizeof kBottomUp, kBottomUp, sizeof kBottomUp) == 0)
        source -= sizeof kBottomUp;
    QByteArray palette(AVPALETTE_SIZE, '\0');
    auto* colours = reinterpret_cast<uint32_t*>(palette.data());
    for (int i = 0; i < bytes / 4; ++i)
        colours[i] = 0xFF000000u | AV_RL32(source + 4 * i);
    return palette;
}

FrameIndex::Packet packetOf(const AVPacket* packet, int64_t& last)
{
    int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (pts == AV_NOPTS_VALUE) {
        // No stamp at all: place it right after the previous frame.
        pts = dts = last + std::max<int64_t>(packet->duration, 1);
    }
    last = pts;
    return {pts, dts, (packet->flags & AV_PKT_FLAG_KEY) != 0, (packet->flags & AV_PKT_FLAG_DISCARD) != 0};
}

// Every video packet from the current read position on, and the palette the first one brings.
// With bidirectional, also which packets hold B-frames (of a stream where they may lead).
std::vector<FrameIndex::Packet> readVideoPackets(AVFormatContext* format, int videoStream,
                                                 QByteArray* startPalette = nullptr,
                                                 std::vector<bool>* bidirectional = nullptr)
{
    std::vector<FrameIndex::Packet> packets;
    PacketPtr packet(av_packet_alloc());
    int64_t last = 0;
    while (av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == videoStream) {
            if (packets.empty() && startPalette)
                *startPalette = paletteOf(packet.get());
            if (bidirectional)
                bidirectional->push_back(isBidirectionalPicture(packet->data, packet->size));
            packets.push_back(packetOf(packet.get(), last));
        }
        av_packet_unref(packet.get());
    }
    return packets;
}

// As leadingPictures, for packets read: the B-frames right after each keyframe.
void countLeadingPictures(std::vector<FrameIndex::Packet>& packets, const std::vector<bool>& bidirectional)
{
    for (size_t key = 1; key < packets.size(); ++key) {
        if (!packets[key].key)
            continue;
        size_t next = key + 1;
        while (next < packets.size() && bidirectional[next])
            ++next;
        packets[key].leading = int(next - key - 1);
    }
}

void readOnly(AVFormatContext* format, int stream)
{
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = int(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
}

void readAll(AVFormatContext* format)
{
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = AVDISCARD_DEFAULT;
}

// QuickTime keeps presentation stamps, edit lists and key flags in its sample tables, which the
// demuxer walks as it reads. Walked with the sample data passed over and no parser looking at it,
// that costs the tables alone, and every stamp and flag is exactly the one playback will see. Done
// before the stream information is gathered, so that no parser exists yet.
FrameIndex quickTimeIndex(AVFormatContext* format, FileInput& input, int videoStream, QByteArray& startPalette)
{
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (unsigned s = 0; s < format->nb_streams; ++s) {
        const AVStream* stream = format->streams[s];
        const int entries = avformat_index_get_entries_count(stream);
        for (int i = 0; i < entries; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(stream), i);
            ranges.emplace_back(entry->pos, entry->pos + entry->size);
        }
    }
    const AVStream* video = format->streams[videoStream];
    FrameIndex index;
    if (ranges.empty())
        return index;
    input.setSampleRanges(std::move(ranges));
    input.setSkipping(true);
    readOnly(format, videoStream);
    format->flags |= AVFMT_FLAG_NOPARSE;
    index = FrameIndex(readVideoPackets(format, videoStream, &startPalette), video->time_base.num,
                       video->time_base.den, true);
    format->flags &= ~AVFMT_FLAG_NOPARSE;
    input.setSkipping(false);
    readAll(format);
    const AVIndexEntry* first = avformat_index_get_entry(const_cast<AVStream*>(video), 0);
    if (first)
        av_seek_frame(format, videoStream, first->timestamp, AVSEEK_FLAG_BACKWARD);
    return index;
}

// AVI's idx1 (or OpenDML) index lists every chunk with its key flag; its stamps are chunk counts, and
// chunks carry no presentation stamps, so the pictures are numbered as the decoder puts them out.
// The index is usable when it reaches the last frame the header announces.
// A palettised picture takes its colours from the last palette-change chunk before it, which the
// index does not list and a seek would pass over: such video is decoded from its start.
bool aviIndex(const FileInput& input, const AVStream* video, FrameIndex& index)
{
    const bool palettised = video->codecpar->format == AV_PIX_FMT_PAL8;
    auto* stream = const_cast<AVStream*>(video);
    const int entries = avformat_index_get_entries_count(stream);
    if (entries == 0)
        return false;
    const AVIndexEntry* last = avformat_index_get_entry(stream, entries - 1);
    if (video->nb_frames > 0 && last->timestamp + 1 < video->nb_frames)
        return false;
    std::vector<FrameIndex::Packet> packets;
    packets.reserve(size_t(entries));
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        const bool key = palettised ? i == 0 : (entry->flags & AVINDEX_KEYFRAME) != 0;
        packets.push_back({entry->timestamp, entry->timestamp, key, false, key ? leadingPictures(input, video, i) : 0});
    }
    index = FrameIndex(packets, video->time_base.num, video->time_base.den, false);
    return true;
}

// What an AVI without a usable index shows before its scan ends: the chunks indexed so far.
FrameIndex partialAviIndex(const AVStream* video)
{
    const bool palettised = video->codecpar->format == AV_PIX_FMT_PAL8;
    auto* stream = const_cast<AVStream*>(video);
    std::vector<FrameIndex::Packet> packets;
    for (int i = 0, n = avformat_index_get_entries_count(stream); i < n; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        const bool key = palettised ? i == 0 : (entry->flags & AVINDEX_KEYFRAME) != 0;
        packets.push_back({entry->timestamp, entry->timestamp, key});
    }
    if (packets.empty())
        packets.push_back({0, 0, true});
    return FrameIndex(packets, video->time_base.num, video->time_base.den, false);
}

QByteArray fileStart(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kProbeBytes) : QByteArray();
}

QByteArray inputStart(const FileInput& input)
{
    QByteArray bytes(int(std::min<int64_t>(kProbeBytes, input.size())), '\0');
    bytes.resize(input.peek(0, reinterpret_cast<uint8_t*>(bytes.data()), int(bytes.size())));
    return bytes;
}

// Opens the container (with input null, FFmpeg reads the file at path itself); its stream
// information is gathered separately, by readStreamInfo.
MediaError openInput(const QString& path, const FileInput* input, FormatPtr& format)
{
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        return MediaError::DamagedFile;
    if (input) {
        raw->pb = input->io();
        raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    const QByteArray name = QFile::encodeName(path);
    if (avformat_open_input(&raw, name.constData(), nullptr, nullptr) < 0)
        return looksLikeVideoFile(input ? inputStart(*input) : fileStart(path)) ? MediaError::DamagedFile
                                                                                  : MediaError::NotAMediaFile;
    format.reset(raw);
    if (!isSupportedContainer(format->iformat))
        return MediaError::NotAMediaFile;
    return MediaError::None;
}

MediaError readStreamInfo(AVFormatContext* format)
{
    // The frame rate comes from the container's header and the frame index, not from decoding the
    // first frames (FFmpeg would otherwise read and decode 20 of them at open).
    format->fps_probe_size = 0;
    if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams == 0)
        return MediaError::DamagedFile;
    return MediaError::None;
}

MediaError checkFile(const QString& path)
{
    if (path.isEmpty())
        return MediaError::NoFileName;
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return MediaError::FileNotFound;
    return MediaError::None;
}

} // namespace

void MediaInfo::setFrames(FrameIndex index)
{
    frames = std::move(index);
    // The end is where the longer of sound and picture ends; never before the last frame has shown.
    const int last = std::max(frames.count() - 1, 0);
    const double rate = nominalFrameRate > 0 ? nominalFrameRate : 25.0;
    const int64_t videoEndUs = frames.timeUs(last) + int64_t(1e6 / rate);
    durationUs = containerDurationUs > 0 ? std::max(containerDurationUs, frames.timeUs(last) + 1) : videoEndUs;
    frameRate =
        nominalFrameRate > 0 ? nominalFrameRate : frames.count() * 1e6 / double(std::max<int64_t>(durationUs, 1));
}

OpenedMedia openMedia(const QString& path)
{
    OpenedMedia result;
    if ((result.error = checkFile(path)) != MediaError::None)
        return result;
    std::unique_ptr<FileInput> input = FileInput::open(path);
    if (!input) {
        result.error = MediaError::FileNotFound;
        return result;
    }
    return openMedia(std::move(input), path);
}

OpenedMedia openMedia(std::unique_ptr<FileInput> input, const QString& name)
{
    OpenedMedia result;
    Container& container = result.container;
    container.input = std::move(input);
    // FFmpeg lays out the whole QuickTime index as it reads the header: refused before it starts.
    if (quickTimeIndexEntries(*container.input) > indexBudget(*container.input)) {
        result.error = MediaError::IndexTooLarge;
        return result;
    }
    if ((result.error = openInput(name, container.input.get(), container.format)) != MediaError::None)
        return result;
    if (indexEntries(container.format.get()) > indexBudget(*container.input)) {
        result.error = MediaError::IndexTooLarge;
        return result;
    }
    AVFormatContext* format = container.format.get();
    MediaInfo& info = result.info;

    // QuickTime's header describes every stream fully, and its index is read while no parser exists;
    // FFmpeg's stream information (which decodes the first pictures) is needed for AVI alone.
    FrameIndex index;
    const bool quickTime = isQuickTime(format);
    if (quickTime) {
        info.videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (info.videoStream >= 0)
            index = quickTimeIndex(format, *container.input, info.videoStream, info.startPalette);
    }
    if (!quickTime && (result.error = readStreamInfo(format)) != MediaError::None)
        return result;
    if (format->nb_streams == 0) {
        result.error = MediaError::DamagedFile;
        return result;
    }
    info.streamCount = int(format->nb_streams);
    if (!quickTime)
        info.videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (info.videoStream < 0) {
        result.error = MediaError::NoVideoStream;
        return result;
    }
    const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, info.videoStream, nullptr, 0);
    info.audioStream = audio >= 0 && avcodec_find_decoder(format->streams[audio]->codecpar->codec_id) ? audio : -1;

    const AVStream* video = format->streams[info.videoStream];
    info.width = video->codecpar->width;
    info.height = video->codecpar->height;
    if (!pictureSizeAllowed(info.width, info.height)) {
        result.error = MediaError::PictureTooLarge;
        return result;
    }
    CodecPtr codec;
    if ((result.error = openDecoder(format, info.videoStream, 1, codec)) != MediaError::None)
        return result;
    if (info.width <= 0 || info.height <= 0) {
        result.error = MediaError::DamagedFile;
        return result;
    }
    info.rotationDegrees = rotationOf(video);
    if (!quickTime)
        info.startPalette = aviHeaderPalette(video->codecpar);
    const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    info.nominalFrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    info.containerDurationUs = format->duration != AV_NOPTS_VALUE && format->duration > 0 ? format->duration : 0;

    if (!quickTime && !aviIndex(*container.input, video, index)) {
        index = partialAviIndex(video);
        result.indexComplete = false;
    }
    if (index.count() == 0) {
        result.error = MediaError::DamagedFile;
        return result;
    }
    info.zeroUs = av_rescale_q(index.firstPts(), video->time_base, AVRational{1, 1000000});
    const int64_t lastUs = index.timeUs(index.count() - 1);
    if (info.zeroUs < -kMaxMediaUs || info.zeroUs > kMaxMediaUs || lastUs < 0 || lastUs > kMaxMediaUs ||
        info.containerDurationUs > kMaxMediaUs) {
        result.error = MediaError::DamagedFile;
        return result;
    }
    info.setFrames(std::move(index));
    return result;
}

FrameIndex scanFrameIndex(const QString& path, int videoStream, const std::atomic<bool>* cancel)
{
    FormatPtr format;
    if (openContainer(path, format) != MediaError::None || videoStream >= int(format->nb_streams))
        return {};
    if (cancel) {
        format->interrupt_callback.callback = [](void* flag) {
            return int(static_cast<std::atomic<bool>*>(flag)->load());
        };
        format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
    }
    readOnly(format.get(), videoStream);
    const AVStream* video = format->streams[videoStream];
    const bool stamps = isQuickTime(format.get());
    std::vector<bool> bidirectional;
    const bool leading = !stamps && mayHaveLeadingPictures(video->codecpar);
    std::vector<FrameIndex::Packet> packets =
        readVideoPackets(format.get(), videoStream, nullptr, leading ? &bidirectional : nullptr);
    if (leading)
        countLeadingPictures(packets, bidirectional);
    // As in aviIndex: an AVI's palette changes are not where a seek could start.
    if (!stamps && video->codecpar->format == AV_PIX_FMT_PAL8)
        for (size_t i = 1; i < packets.size(); ++i)
            packets[i].key = false;
    return FrameIndex(packets, video->time_base.num, video->time_base.den, stamps);
}

ProbeResult probeMedia(const QString& path)
{
    OpenedMedia opened = openMedia(path);
    if (opened.error == MediaError::None && !opened.indexComplete) {
        const int video = opened.info.videoStream;
        opened.container = {};
        opened.info.setFrames(scanFrameIndex(path, video));
    }
    return {opened.error, std::move(opened.info)};
}

MediaError openContainer(const QString& path, FormatPtr& format)
{
    if (MediaError error = checkFile(path); error != MediaError::None)
        return error;
    if (MediaError error = openInput(path, nullptr, format); error != MediaError::None)
        return error;
    return readStreamInfo(format.get());
}

int videoDecodeThreads() { return int(std::max(1u, std::thread::hardware_concurrency())); }

MediaError openDecoder(const AVFormatContext* format, int stream, int threads, CodecPtr& codec)
{
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return MediaError::UnsupportedCodec;
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0)
        return MediaError::UnsupportedCodec;
    codec->pkt_timebase = format->streams[stream]->time_base;
    codec->thread_count = threads;
    // A picture that grows beyond the limit in mid-stream is refused by the decoder itself.
    codec->max_pixels = kMaxPicturePixels;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return MediaError::UnsupportedCodec;
    return MediaError::None;
}

} // namespace movra
