#include "model/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zv {
namespace {

namespace fs = std::filesystem;

bool FlushToDisk(std::FILE* f) {
  if (std::fflush(f) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return fsync(fileno(f)) == 0;
#endif
}

// The rename is durable only once the folder's entry is on the disk too.
void FlushFolder(const fs::path& folder) {
#ifndef _WIN32
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
#else
  (void)folder;
#endif
}

// A symbolic link keeps pointing at the file it names: the file behind it is replaced.
fs::path ResolveTarget(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace

std::string FileErrorReason(int err) {
  switch (err) {
    case ENOENT: return "Папка не найдена";
    case ENOTDIR: return "Путь к папке указан неверно";
    case EACCES:
    case EPERM: return "Нет доступа";
    case EISDIR: return "Это папка, а не файл";
    case ENOSPC: return "Нет места на диске";
    case EFBIG: return "Превышен допустимый размер файла";
    case EROFS: return "Диск только для чтения";
    default: return std::strerror(err);
  }
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string& reason,
                         bool ownerOnlyWhenNew) {
  const fs::path target = ResolveTarget(fs::path(path));
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    reason = FileErrorReason(EISDIR);
    return false;
  }
  std::random_device random;
  std::FILE* f = nullptr;
  fs::path temp;
  // "x" refuses an existing name, so a leftover or foreign file is never taken over.
  for (int attempt = 0; attempt < 16 && !f; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(random()));
    temp = target;
    temp += suffix;
    errno = 0;
    f = std::fopen(temp.string().c_str(), "wbx");
    if (!f && errno != EEXIST) break;
  }
  if (!f) {
    reason = FileErrorReason(errno ? errno : EEXIST);
    return false;
  }
  // The new file gets the old one's permissions before any byte is in it: a settings file
  // holds passwords, and its owner may have kept it from other readers.
  const fs::file_status previous = fs::status(target, ec);
  if (!ec && fs::exists(previous))
    fs::permissions(temp, previous.permissions(), ec);
  else if (ownerOnlyWhenNew)
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, ec);
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  written = written && FlushToDisk(f);
  int err = errno;
  if (std::fclose(f) != 0 && written) {
    written = false;
    err = errno;
  }
  if (written) {
    fs::rename(temp, target, ec);
    if (ec) {
      written = false;
      err = ec.value();
    }
  }
  if (!written) {
    fs::remove(temp, ec);
    reason = FileErrorReason(err ? err : EIO);
    return false;
  }
  FlushFolder(target.parent_path());
  return true;
}

}  // namespace zv
