#include "FileInput.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace movra {
namespace {
// Small, so that FFmpeg reads every picture larger than this straight into its packet (one read per
// picture in playback, and no copy at all while skipping).
constexpr int kBufferBytes = 8 * 1024;
} // namespace

std::unique_ptr<FileInput> FileInput::open(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<FileInput> input(new FileInput);
    input->fd_ = fd;
    input->size_ = info.st_size;
    return input->makeContext() ? std::move(input) : nullptr;
}

std::unique_ptr<FileInput> FileInput::fromBytes(QByteArrayView bytes)
{
    std::unique_ptr<FileInput> input(new FileInput);
    input->bytes_ = bytes.toByteArray();
    input->size_ = input->bytes_.size();
    return input->makeContext() ? std::move(input) : nullptr;
}

bool FileInput::makeContext()
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    io_ = buffer ? avio_alloc_context(buffer, kBufferBytes, 0, this, &FileInput::readPacket, nullptr, &FileInput::seekTo)
                 : nullptr;
    if (!io_)
        av_free(buffer);
    return io_ != nullptr;
}

int64_t FileInput::readAt(int64_t position, uint8_t* buffer, int size) const
{
    if (fd_ >= 0)
        return ::pread(fd_, buffer, size_t(size), position);
    const int64_t count = std::clamp<int64_t>(size_ - position, 0, size);
    std::memcpy(buffer, bytes_.constData() + position, size_t(count));
    return count;
}

FileInput::~FileInput()
{
    if (io_)
        av_freep(&io_->buffer);
    avio_context_free(&io_);
    if (fd_ >= 0)
        ::close(fd_);
}

void FileInput::setSampleRanges(std::vector<std::pair<int64_t, int64_t>> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    ranges_.clear();
    for (const auto& range : ranges) {
        if (range.second <= range.first)
            continue;
        if (!ranges_.empty() && range.first <= ranges_.back().second)
            ranges_.back().second = std::max(ranges_.back().second, range.second);
        else
            ranges_.push_back(range);
    }
}

void FileInput::setSkipping(bool on)
{
    if (skipping_ && !on) {
        // Empty FFmpeg's buffer: its bytes may be zeros standing in for samples. Its position stays
        // where our file stands, so the next read continues from the disk.
        io_->buf_ptr = io_->buf_end = io_->buffer;
        io_->pos = position_;
        io_->eof_reached = 0;
    }
    skipping_ = on;
}

int FileInput::peek(int64_t position, uint8_t* buffer, int size) const
{
    if (position < 0 || position >= size_ || size <= 0)
        return 0;
    const int64_t got = readAt(position, buffer, size);
    return got > 0 ? int(got) : 0;
}

int FileInput::readPacket(void* opaque, uint8_t* buffer, int size)
{
    return static_cast<FileInput*>(opaque)->read(buffer, size);
}

int FileInput::read(uint8_t* buffer, int size)
{
    if (position_ >= size_)
        return AVERROR_EOF;
    size = int(std::min<int64_t>(size, size_ - position_));
    if (skipping_) {
        // The first range ending after the position: either we are inside it, or it bounds the read.
        auto it = std::upper_bound(ranges_.begin(), ranges_.end(), position_,
                                   [](int64_t pos, const auto& range) { return pos < range.second; });
        if (it != ranges_.end() && it->first <= position_) {
            // Sample data nobody looks at while the index is read (no parser runs then): the bytes
            // are passed over, not even cleared, so a large file costs no more than a small one.
            const int skipped = int(std::min<int64_t>(size, it->second - position_));
            position_ += skipped;
            return skipped;
        }
        if (it != ranges_.end())
            size = int(std::min<int64_t>(size, it->first - position_));
    }
    const int64_t got = readAt(position_, buffer, size);
    if (got < 0)
        return AVERROR(EIO);
    if (got == 0)
        return AVERROR_EOF;
    position_ += got;
    return int(got);
}

int64_t FileInput::seekTo(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<FileInput*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return self->size_;
    case SEEK_SET: break;
    case SEEK_CUR: offset += self->position_; break;
    case SEEK_END: offset += self->size_; break;
    default: return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    self->position_ = offset;
    return offset;
}

} // namespace movra
