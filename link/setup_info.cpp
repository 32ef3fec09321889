/*
 * Serializes the names and texts that only the configurator needs into a tagged byte stream,
 * zlib-compresses it into a framed block, and reads such blocks back from a device image into the
 * configuration. SetupInfoContent writes the time and only the names that differ from their
 * defaults. BuildSetupInfo compresses and frames that content. ApplySetupInfo unframes and
 * decompresses each block and hands the content to ApplySetupContent, which walks the tags. Both
 * directions find loop tables through the same LoopIntervalTable parameters and number
 * destinations the same way, so writer and reader must change together.
 */
#include "link/setup_info.h"

#include <zlib.h>

#include <cstdio>
#include <ctime>

#include "model/interval_match.h"
#include "model/text_1251.h"

namespace zv {
namespace {

// A block is 0x03, 0xF1, a two-byte length, the compressed data and 0xFF. Because 0xFF also ends
// the content, no content tag may take that value.
constexpr uint8_t kBlockStart = 0x03, kBlockMark = 0xF1, kEnd = 0xFF;
constexpr uint8_t kLoopTag = 0x10, kDestinationTag = 0xA0, kFlagsTag = 0xC0, kPhoneTag = 0xF0;
constexpr uint8_t kIntervalNameTag[IntervalTextRec::kKinds] = {0x20, 0x30, 0x40};  // control, guard, fire
constexpr size_t kMaxPhoneTags = 15;  // 0xF0 to 0xFE; 0xFF ends the content

// Default names end in the 1-based index, so index 0 gets the suffix 1. Only names that differ
// from these defaults are written.
std::string DefaultDestinationName(size_t d) { return Utf8ToCp1251("Адресат") + std::to_string(d + 1); }
std::string DefaultPhoneName(size_t p) { return Utf8ToCp1251("Телефон ") + std::to_string(p + 1); }

// Writing stops at the first embedded zero, since the reader takes a zero as the end of the text.
// An empty text still writes its tag and terminator.
void PutText(std::vector<uint8_t>& out, uint8_t tag, const std::string& text) {
  out.push_back(tag);
  for (char ch : text) {
    if (ch == '\0') break;  // the text is zero-terminated in the device
    out.push_back(uint8_t(ch));
  }
  out.push_back(0);
}

// Reads a zero-terminated text at `pos`; false when the content ends first.
bool TakeText(const std::vector<uint8_t>& content, size_t& pos, std::string& text) {
  text.clear();
  for (; pos < content.size(); ++pos) {
    if (content[pos] == 0) {
      ++pos;
      return true;
    }
    text += char(content[pos]);
  }
  return false;
}

// Returns null for a loop outside 0..kLoopCount-1, including the -1 the reader starts with before
// any loop tag. It also returns null for a table number past the text list, so tags that refer to
// no table are skipped.
IntervalTextRec* LoopTexts(Configuration& c, int loop) {
  if (loop < 0 || loop >= kLoopCount) return nullptr;
  size_t t = c.General.Params(param::LoopIntervalTable + loop);
  return t < c.IntervalTextList.size() ? &c.IntervalTextList[t] : nullptr;
}

}  // namespace

StampTime LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

std::string FormatStamp(const StampTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2d.%.2d.%.4d %.2d:%.2d", t.Day, t.Month, t.Year, t.Hour, t.Minute);
  return text;
}

std::vector<uint8_t> SetupInfoContent(const Configuration& c, const StampTime& now) {
  std::vector<uint8_t> out = {uint8_t(now.Year >> 8), uint8_t(now.Year), uint8_t(now.Month),
                              uint8_t(now.Day), uint8_t(now.Hour), uint8_t(now.Minute)};
  // d counts only destinations with phones. If the first destination has no phones and the second
  // has some, the second is written as tag 0xA0, the index the reader gives it.
  size_t d = 0;  // position among the destinations that reading recreates
  for (const DestinationRec& dest : c.DestinationList) {
    if (dest.Phones.empty()) continue;
    // Only the first 15 phones can be tagged (0xF0..0xFE); later phone names are neither compared
    // nor written.
    size_t named = std::min(dest.Phones.size(), kMaxPhoneTags);
    bool phoneNames = false;
    for (size_t p = 0; p < named; ++p) phoneNames |= dest.Phones[p].Name != DefaultPhoneName(p);
    // The destination tag is forced when any phone is named, because the reader attaches phone
    // tags to the last destination tag it saw.
    if (phoneNames || dest.Name != DefaultDestinationName(d)) PutText(out, uint8_t(kDestinationTag + d), dest.Name);
    for (size_t p = 0; p < named; ++p)
      if (dest.Phones[p].Name != DefaultPhoneName(p)) PutText(out, uint8_t(kPhoneTag + p), dest.Phones[p].Name);
    ++d;
  }
  for (int k = 0; k < kLoopCount; ++k) {
    size_t t = c.General.Params(param::LoopIntervalTable + k);
    if (t >= c.IntervalTextList.size()) continue;
    const IntervalTextRec& text = c.IntervalTextList[t];
    PutText(out, uint8_t(kLoopTag + k), text.Description);
    out.push_back(kFlagsTag);
    out.push_back(uint8_t(text.Flags));
    int count = t < c.IntervalTableList.size() ? c.IntervalTableList[t].Count() : 0;
    // A text table without a matching interval table counts as having no intervals. The count is
    // clamped to 0..kMaxIntervals, the range the reader accepts for the interval index.
    count = std::clamp(count, 0, int(IntervalTableRec::kMaxIntervals));
    for (int n = 0; n < count; ++n)
      for (int kind = 0; kind < IntervalTextRec::kKinds; ++kind) {
        const std::string& name = text.Names[size_t(n)][size_t(kind)];
        // The tag is the kind's base plus the interval, so the guard name of interval 2 gives
        // 0x32.
        if (name != DefaultIntervalName(n)) PutText(out, uint8_t(kIntervalNameTag[kind] + n), name);
      }
  }
  out.push_back(kEnd);
  return out;
}

std::optional<std::vector<uint8_t>> BuildSetupInfo(const Configuration& c, const StampTime& now) {
  std::vector<uint8_t> content = SetupInfoContent(c, now);
  if (content.size() > kSetupInfoMax) return std::nullopt;  // reading would not take it back
  std::vector<uint8_t> block(4 + kSetupInfoMax);
  // compress2 at level 9 writes after the 4-byte header into at most kSetupInfoMax bytes. Data
  // that does not fit makes it fail, which gives nullopt.
  uLongf length = kSetupInfoMax;
  if (compress2(block.data() + 4, &length, content.data(), content.size(), 9) != Z_OK) return std::nullopt;
  block[0] = kBlockStart;
  block[1] = kBlockMark;
  block[2] = uint8_t(length >> 8);
  block[3] = uint8_t(length);
  // The block is trimmed to header plus compressed length, then the 0xFF terminator is appended:
  // 120 compressed bytes give a 125-byte block.
  block.resize(4 + length);
  block.push_back(kEnd);
  return block;
}

bool ApplySetupInfo(Configuration& c, const std::vector<uint8_t>& image, size_t start) {
  // One byte follows the time events before the mark. A block that begins with its start byte
  // at an even address one byte further on is taken as well.
  size_t pos = start + 1;
  // When 0x03 0xF1 sits at start+1, pos steps onto the mark; otherwise the mark must sit at
  // start+1 itself.
  if (pos + 1 < image.size() && image[pos] == kBlockStart && image[pos + 1] == kBlockMark) ++pos;
  // Each mark is followed by a big-endian length. The loop ends at the first byte that is not a
  // mark, such as the 0xFF after a built block.
  while (pos < image.size() && image[pos] == kBlockMark) {
    if (pos + 3 > image.size()) return false;
    size_t length = size_t(image[pos + 1]) << 8 | image[pos + 2];
    pos += 3;
    if (length > image.size() - pos) return false;
    std::vector<uint8_t> content(kSetupInfoMax);
    uLongf contentLength = kSetupInfoMax;
    if (uncompress(content.data(), &contentLength, image.data() + pos, length) != Z_OK) return false;
    content.resize(contentLength);
    ApplySetupContent(c, content);
    pos += length;
  }
  return true;
}

// A loop tag selects the table that later interval-name and flags tags change, and a destination
// tag selects the destination that later phone tags name. Any other tag, including the 0xFF end,
// or a text that runs out before its zero, stops the walk; everything applied so far is kept.
void ApplySetupContent(Configuration& c, const std::vector<uint8_t>& content) {
  if (content.size() < 6) return;
  c.ConfigStamp = FormatStamp({content[0] << 8 | content[1], content[2], content[3], content[4], content[5]});
  int loop = -1, destination = -1;
  std::string text;
  for (size_t pos = 6; pos < content.size();) {
    uint8_t tag = content[pos++];
    int low = tag & 0x0F;
    if (tag >= 0x10 && tag <= 0x1F) {
      loop = low;
      if (!TakeText(content, pos, text)) return;
      if (IntervalTextRec* t = LoopTexts(c, loop)) t->Description = text;
    } else if (tag >= 0x20 && tag <= 0x4F) {
      if (!TakeText(content, pos, text)) return;
      IntervalTextRec* t = LoopTexts(c, loop);
      // The kind is the tag's high nibble minus 2, so 0x35 sets name kind 1 of interval 5 in the
      // current loop's table.
      if (t && low < IntervalTableRec::kMaxIntervals) t->Names[size_t(low)][size_t((tag >> 4) - 2)] = text;
    } else if (tag >= 0xA0 && tag <= 0xAF) {
      destination = low;
      if (!TakeText(content, pos, text)) return;
      if (size_t(destination) < c.DestinationList.size()) c.DestinationList[size_t(destination)].Name = text;
    } else if (tag >= 0xC0 && tag <= 0xCF) {
      if (pos >= content.size()) return;
      uint8_t flags = content[pos++];
      // Only the low three flag bits come from the content; the other bits keep the
      // configuration's value.
      if (IntervalTextRec* t = LoopTexts(c, loop)) t->Flags = (t->Flags & ~7) | (flags & 7);
    } else if (tag >= 0xF0 && tag <= 0xFE) {
      if (!TakeText(content, pos, text)) return;
      if (destination >= 0 && size_t(destination) < c.DestinationList.size()) {
        auto& phones = c.DestinationList[size_t(destination)].Phones;
        if (size_t(low) < phones.size()) phones[size_t(low)].Name = text;
      }
    } else {
      return;
    }
  }
}

}  // namespace zv
