#pragma once
#include "FfmpegPtr.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace movra {

// The file under a container, handed to FFmpeg as its input. For reading a container's own index
// it can pass over reads that fall inside the samples' data instead of going to the disk: the
// demuxer then walks its sample tables (times, edit lists, key flags) at the cost of the tables
// alone, however large the file. The packets it makes meanwhile hold no real data.
class FileInput {
public:
    ~FileInput();
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    // Null when the file cannot be opened for reading.
    static std::unique_ptr<FileInput> open(const QString& path);
    // The same over a file's bytes held in memory (a copy is kept).
    static std::unique_ptr<FileInput> fromBytes(QByteArrayView bytes);

    AVIOContext* io() const { return io_; }
    int64_t size() const { return size_; }
    // Byte ranges [begin, end) that hold sample data; while skipping, reads inside them are passed over.
    void setSampleRanges(std::vector<std::pair<int64_t, int64_t>> ranges);
    // Turning skipping off also forgets what FFmpeg buffered meanwhile, so no skipped bytes are ever decoded.
    void setSkipping(bool on);
    // Reads bytes at a position without moving the position FFmpeg reads from; how many were read.
    int peek(int64_t position, uint8_t* buffer, int size) const;

private:
    FileInput() = default;
    bool makeContext();
    // Reads at a position: from the file, or from the bytes held.
    int64_t readAt(int64_t position, uint8_t* buffer, int size) const;
    static int readPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t seekTo(void* opaque, int64_t offset, int whence);
    int read(uint8_t* buffer, int size);

    int fd_ = -1;
    QByteArray bytes_; // the file's contents, when read from memory
    int64_t size_ = 0;
    int64_t position_ = 0;
    bool skipping_ = false;
    std::vector<std::pair<int64_t, int64_t>> ranges_; // sorted, not overlapping
    AVIOContext* io_ = nullptr;
};

} // namespace movra
