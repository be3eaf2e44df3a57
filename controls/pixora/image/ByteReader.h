#pragma once
#include <QByteArrayView>
#include <cstdint>
#include <cstring>

namespace pixora {

// Bounds-checked little-endian reads over a file held in memory. A read past the end
// yields zero and marks the reader as failed, so decoders check ok() once per step
// instead of guarding every field.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView data, qsizetype pos = 0) : data_(data), pos_(pos) {}

    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    qsizetype size() const { return data_.size(); }
    qsizetype remaining() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
    void seek(qsizetype pos)
    {
        if (pos < 0 || pos > data_.size())
            ok_ = false;
        else
            pos_ = pos;
    }
    void skip(qsizetype count) { seek(pos_ + count); }

    uint8_t u8() { return uint8_t(readLe(1)); }
    uint16_t u16() { return uint16_t(readLe(2)); }
    uint32_t u32() { return uint32_t(readLe(4)); }
    int16_t s16() { return int16_t(u16()); }
    int32_t s32() { return int32_t(u32()); }

    // Pointer to the next count bytes, or nullptr (and failed) when they are not all there.
    const uint8_t* bytes(qsizetype count)
    {
        if (count < 0 || count > remaining()) {
            ok_ = false;
            return nullptr;
        }
        const auto* p = reinterpret_cast<const uint8_t*>(data_.data()) + pos_;
        pos_ += count;
        return p;
    }

private:
    uint64_t readLe(int count)
    {
        const uint8_t* p = bytes(count);
        if (!p)
            return 0;
        uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | p[i];
        return value;
    }

    QByteArrayView data_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

} // namespace pixora
