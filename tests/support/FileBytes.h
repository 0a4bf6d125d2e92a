#pragma once
// A whole file's bytes, empty when it cannot be read.
#include <QByteArray>
#include <QString>

#include <filesystem>
#include <string>

namespace velorin::test {

QByteArray Bytes(const QString& path);
std::string Slurp(const std::filesystem::path& path);

}  // namespace velorin::test
