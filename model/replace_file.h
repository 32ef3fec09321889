#pragma once
// Replaces a file's whole content without ever leaving it half written: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and the temporary file is then
// renamed over the target, which keeps its permissions. On any failure the previous file
// stays as it was.
#include <string>

namespace zv {

// False with a reason in Russian (UTF-8) when the file cannot be written. A file that did not
// exist yet is made readable by its owner only when `ownerOnlyWhenNew` is set.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string& reason,
                         bool ownerOnlyWhenNew = false);

// The reason for a system error number, in Russian (UTF-8) where the user can act on it.
std::string FileErrorReason(int errorNumber);

}  // namespace zv
