/*
 * Turns batches of changes into checksummed binary records, appends them to a locked file and
 * reads them back. Going out, encodeRecord builds the bytes and PendingLog::append writes them;
 * coming back, readAll fetches the file, decodeLog walks its records and usedBytes gives the
 * offset cutTo can trim to. Decoding stops at the first unsound record, so one bad stretch hides
 * everything behind it, and append and cutTo work to keep the file a plain run of whole records.
 * open must succeed before append, and size_ follows the end of the last whole record. PendingLog
 * has no mutex of its own; Writer calls it under its lock.
 */
#include "platform/engine/store_pending_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/engine/std_compat.h"

namespace rw::storage {

namespace {

constexpr std::string_view kMagic = "RWPL";
constexpr size_t kHeaderBytes = 12;  // magic, payload length, checksum
// No progress record comes near this; a larger length is damage.
constexpr uint32_t kMaxPayload = 64u << 20;
// Room kept for appends, so a full disk still takes a few hundred changes.
constexpr off_t kReservedBytes = 256 << 10;

// These tags are stored in the file, so renumbering one makes logs already on disk decode wrongly
// or be rejected.
constexpr uint8_t kKindInt = 1;
constexpr uint8_t kKindFloat = 2;
constexpr uint8_t kKindString = 3;

// Bit-by-bit remainders for the reflected CRC-32 polynomial, one per byte value, so crc32 needs
// just one lookup per byte.
std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = makeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01, which
// Reader::u32 reassembles.
void putU32(std::string& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putText(std::string& out, std::string_view text) {
  putU32(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

// Reads little-endian fields from a payload; any overrun makes it fail.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::optional<uint32_t> u32() {
    // at_ never passes the end, so this subtraction cannot wrap; comparing what remains also
    // avoids overflow in a sum such as at_ + length.
    if (bytes_.size() - at_ < 4) return std::nullopt;
    uint32_t v = 0;
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended into the higher
    // bits.
    for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(bytes_[at_ + i])} << (8 * i);
    at_ += 4;
    return v;
  }
  std::optional<uint8_t> u8() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  std::optional<std::string> text() {
    const auto length = u32();
    if (!length || bytes_.size() - at_ < *length) return std::nullopt;
    std::string result(bytes_.substr(at_, *length));
    at_ += *length;
    return result;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

std::optional<LoggedBatch> decodePayload(std::string_view payload) {
  Reader in(payload);
  const auto low = in.u32();
  const auto high = in.u32();
  const auto count = in.u32();
  if (!low || !high) return std::nullopt;
  // Each entry takes at least nine bytes, which bounds a lying count.
  if (!count || *count > payload.size() / 9) return std::nullopt;
  // The number travels as two halves, low first: low 5 and high 1 give 4294967301.
  LoggedBatch logged{uint64_t{*high} << 32 | *low, {}};
  Batch& batch = logged.entries;
  batch.reserve(*count);
  for (uint32_t i = 0; i < *count; ++i) {
    const auto kind = in.u8();
    auto key = in.text();
    if (!kind || !key) return std::nullopt;
    Entry entry{std::move(*key), 0};
    if (*kind == kKindString) {
      auto text = in.text();
      if (!text) return std::nullopt;
      entry.value = std::move(*text);
    } else {
      const auto bits = in.u32();
      if (!bits) return std::nullopt;
      if (*kind == kKindInt) entry.value = bitCast<int32_t>(*bits);
      else if (*kind == kKindFloat) entry.value = bitCast<float>(*bits);
      else return std::nullopt;
    }
    batch.push_back(std::move(entry));
  }
  // Left-over bytes mean the count and the contents disagree, so the whole batch is refused rather
  // than partly applied.
  if (!in.done()) return std::nullopt;
  return logged;
}

std::string errnoText() { return std::strerror(errno); }

}  // namespace

// The payload is number (8 bytes), entry count (4), then per entry a kind, a length-prefixed key
// and the value. One int under the key "hp" takes 12 + 1 + 6 + 4 = 23 bytes, or 35 with the
// header. Any change here needs the same change in decodePayload.
std::string encodeRecord(uint64_t number, const Batch& batch) {
  std::string payload;
  putU32(payload, static_cast<uint32_t>(number & 0xFFFFFFFFu));
  putU32(payload, static_cast<uint32_t>(number >> 32));
  putU32(payload, static_cast<uint32_t>(batch.size()));
  for (const Entry& entry : batch) {
    if (const int* i = std::get_if<int>(&entry.value)) {
      payload.push_back(static_cast<char>(kKindInt));
      putText(payload, entry.key);
      putU32(payload, bitCast<uint32_t>(*i));
    } else if (const float* f = std::get_if<float>(&entry.value)) {
      payload.push_back(static_cast<char>(kKindFloat));
      putText(payload, entry.key);
      putU32(payload, bitCast<uint32_t>(*f));
    } else {
      payload.push_back(static_cast<char>(kKindString));
      putText(payload, entry.key);
      putText(payload, std::get<std::string>(entry.value));
    }
  }
  std::string record(kMagic);
  putU32(record, static_cast<uint32_t>(payload.size()));
  putU32(record, crc32(payload));
  return record + payload;
}

DecodedLog decodeLog(std::string_view bytes) {
  DecodedLog log;
  size_t at = 0;
  while (bytes.size() - at >= kHeaderBytes && bytes.substr(at, kMagic.size()) == kMagic) {
    Reader header(bytes.substr(at + kMagic.size(), 8));
    // The loop condition guarantees a full header, so both reads have their four bytes and can be
    // dereferenced unchecked.
    const uint32_t length = *header.u32();
    const uint32_t checksum = *header.u32();
    // The length is checked before substr, which would otherwise silently shorten the payload at
    // the end of the input.
    if (length > kMaxPayload || bytes.size() - at - kHeaderBytes < length) break;
    const std::string_view payload = bytes.substr(at + kHeaderBytes, length);
    if (crc32(payload) != checksum) break;
    auto batch = decodePayload(payload);
    if (!batch) break;
    log.batches.push_back(std::move(*batch));
    at += kHeaderBytes + length;
  }
  log.usedBytes = at;
  log.discardedBytes = bytes.size() - at;
  const std::string_view rest = bytes.substr(at);
  // With less than a header left, the bytes present are compared with the start of the magic: "RW"
  // counts as cut short, "RX" does not.
  if (rest.size() < kHeaderBytes) {
    log.cutShort = !rest.empty() && kMagic.starts_with(rest.substr(0, std::min(rest.size(), kMagic.size())));
  } else if (rest.starts_with(kMagic)) {
    Reader header(rest.substr(kMagic.size(), 4));
    const uint32_t length = *header.u32();
    // A payload running past the end counts as cut short, for example length 23 with 10 bytes
    // present. A complete payload with a wrong checksum does not; that is damage.
    log.cutShort = length <= kMaxPayload && rest.size() - kHeaderBytes < length;
  }
  return log;
}

PendingLog::~PendingLog() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

PendingLog::Opened PendingLog::open(const std::filesystem::path& path, std::string& error) {
  // O_APPEND puts each write at the current end, so appends land correctly after a truncation.
  // O_CLOEXEC keeps an executed child program from inheriting the descriptor and, with it, the
  // lock.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    // Saved first, because building the error text may itself change errno.
    const int why = errno;
    error = errnoText();
    return why == EACCES || why == EROFS || why == EPERM ? Opened::ReadOnly : Opened::Failed;
  }
  // LOCK_NB returns at once with EWOULDBLOCK instead of waiting for the other holder to finish.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    error = errnoText();
    ::close(fd_);
    fd_ = -1;
    return why == EWOULDBLOCK ? Opened::HeldByAnother : Opened::Failed;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    error = errnoText();
    return Opened::Failed;
  }
  // Measured only once the lock is held, so another instance that respects the lock can no longer
  // move the end.
  size_ = static_cast<size_t>(info.st_size);
  reserve();
  return Opened::Locked;
}

std::optional<std::string> PendingLog::readAll(const std::filesystem::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // A log that does not exist yet reads as empty, not as an error.
    if (errno == ENOENT) return std::string();
    error = errnoText();
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISREG(info.st_mode) ? errnoText() : "it is not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errnoText();
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > size_t{kMaxPayload} * 4) break;  // no sound log is this long
  }
  ::close(fd);
  return bytes;
}

// size_ advances only after a complete write, so it marks where to cut back to. If size_ is 100
// and 20 of 35 bytes get written, the file is truncated from 120 to 100. Should that fail, broken_
// refuses further appends, since decodeLog could never reach them.
bool PendingLog::append(std::string_view record, std::string& error) {
  if (fd_ < 0 || broken_) {
    error = fd_ < 0 ? "the log is not open" : "the log holds a cut-off change until the next save empties it";
    return false;
  }
  ssize_t wrote;
  do {
    wrote = ::write(fd_, record.data(), record.size());
  } while (wrote < 0 && errno == EINTR);
  if (wrote == static_cast<ssize_t>(record.size())) {
    size_ += record.size();
    return true;
  }
  // A short write does not set errno, so it gets a text of its own.
  error = wrote < 0 ? errnoText() : "only part of the change could be written";
  // A cut-off record would hide every record after it: take it back.
  if (wrote > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
    error += "; the log could not be cut back (" + errnoText() + ")";
    broken_ = true;
  }
  return false;
}

bool PendingLog::cutTo(size_t bytes, std::string& error) {
  // Nothing lies beyond the requested end, or no file is open, so there is nothing to cut and this
  // counts as success.
  if (fd_ < 0 || bytes >= size_) return true;
  if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) {
    error = errnoText();
    // The unsound tail is still there, and records appended behind it would be lost to decodeLog.
    broken_ = true;
    return false;
  }
  size_ = bytes;
  return true;
}

bool PendingLog::clear(std::string& error) {
  if (fd_ < 0) return true;
  if (::ftruncate(fd_, 0) != 0) {
    error = errnoText();
    return false;
  }
  size_ = 0;
  // An empty file has no cut-off record left, so appends may resume; a failed truncation leaves
  // broken_ as it was.
  broken_ = false;
  reserve();
  return true;
}

// KEEP_SIZE sets blocks aside without changing the file's length, so readers see no run of zeros
// after the last record. clear calls this again because truncating to zero gives the blocks back.
void PendingLog::reserve() {
  // Not every file system can reserve room; appends then simply need space.
#ifdef __EMSCRIPTEN__
  (void)kReservedBytes;  // a browser's files live in memory: nothing to reserve
#else
  (void)::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, kReservedBytes);
#endif
}

}  // namespace rw::storage
