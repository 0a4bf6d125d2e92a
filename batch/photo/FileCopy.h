#pragma once
#include <QString>

#include <memory>
#include <string>

namespace velorin {

class TAtomicFile;

// Copies the bytes of an existing regular file; never onto itself (the same file under any name).
// With `renameLater` the finished copy is left under its temporary name and handed there, for the
// caller to put in place (TAtomicFile::Commit) or drop; true then means it is ready.
bool CopyFileChecked(const std::string& source, const std::string& target, std::unique_ptr<TAtomicFile>* renameLater = nullptr);
bool CopyFileChecked(const QString& source, const QString& target, std::unique_ptr<TAtomicFile>* renameLater = nullptr);

}  // namespace velorin
