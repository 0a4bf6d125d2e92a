#pragma once
// Byte streams the codecs read from and write to.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velorin {

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual size_t Read(void* data, size_t count) = 0;
    // Writes up to count bytes; returns how many were taken.
    virtual size_t Write(const void* data, size_t count) = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t position) = 0;
    virtual int64_t Size() const = 0;
};

class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EFOpenError : public EFileError {
public:
    using EFileError::EFileError;
};
class EFCreateError : public EFileError {
public:
    using EFileError::EFileError;
};

// A file opened by name: for reading (shared read; a regular file only, never waiting for a pipe or
// device), or created/truncated for writing.
class TFileStream : public TStream {
public:
    enum Mode { OpenRead, Create };
    TFileStream(const std::string& fileName, Mode mode);  // throws EFOpenError / EFCreateError
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* data, size_t count) override;
    size_t Write(const void* data, size_t count) override;
    int64_t Position() const override;
    void SetPosition(int64_t position) override;
    int64_t Size() const override;
    // Flushes the data to the disk; false when the system refuses.
    bool Sync();
    int Handle() const { return fd_; }

private:
    int fd_ = -1;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
    size_t Read(void* data, size_t count) override;
    size_t Write(const void* data, size_t count) override;
    int64_t Position() const override { return position_; }
    void SetPosition(int64_t position) override;
    int64_t Size() const override { return static_cast<int64_t>(data_.size()); }
    const std::vector<uint8_t>& Bytes() const { return data_; }

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

// Read-ahead layer over another stream.
class TBufferedReadStream : public TStream {
public:
    TBufferedReadStream(TStream& inner, size_t bufferSize = 8192);
    size_t Read(void* data, size_t count) override;
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Position() const override { return bufferStart_ + static_cast<int64_t>(offset_); }
    void SetPosition(int64_t position) override;
    int64_t Size() const override { return inner_.Size(); }

private:
    TStream& inner_;
    std::vector<uint8_t> buffer_;
    int64_t bufferStart_;
    size_t filled_ = 0;
    size_t offset_ = 0;
};

// The system's text for the last error number.
std::string SystemErrorText(int error);

}  // namespace velorin
