#pragma once
// A run between two temporary folders, driven through FakeHost.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "FakeHost.h"

namespace velorin::test {

class FolderRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.source = src.path();
        host.destination = dst.path();
    }
    QString S(const QString& n) const { return src.filePath(n); }
    QString D(const QString& n) const { return dst.filePath(n); }
    QTemporaryDir src, dst;
    FakeHost host;
};

}  // namespace velorin::test
