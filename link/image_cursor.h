#pragma once
// Bounds-checked reading of an image read from the device. The memory comes from outside:
// every access is checked, and running off the image is a DeviceDataError, never a read
// beyond the buffer.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

class DeviceDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ImageCursor {
 public:
  ImageCursor(const std::vector<uint8_t>& image, size_t start) : image_(&image), pos_(start) {}

  // Byte at `offset` from the current position, without moving.
  uint8_t Peek(size_t offset = 0) const { return (*image_)[Check(offset, 1)]; }
  uint8_t Next() {
    uint8_t b = Peek();
    ++pos_;
    return b;
  }
  void Skip(size_t n) { pos_ = Check(0, n) + n; }
  // Pointer to `n` bytes at the current position, which are known to exist; moves past them.
  const uint8_t* Take(size_t n) {
    const uint8_t* p = image_->data() + Check(0, n);
    pos_ += n;
    return p;
  }
  size_t Position() const { return pos_; }

 private:
  size_t Check(size_t offset, size_t n) const {
    if (pos_ > image_->size() || offset > image_->size() - pos_ ||
        n > image_->size() - pos_ - offset)
      throw DeviceDataError("read beyond the image at " + std::to_string(pos_ + offset));
    return pos_ + offset;
  }

  const std::vector<uint8_t>* image_;
  size_t pos_;
};

}  // namespace zv
