// The run-time library's streams: the abstract stream, file streams and memory streams.
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
    RTL_CLASS(TStream)
public:
    // Reads up to `count` bytes; returns how many were read (0 at the end).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes up to `count` bytes; returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Moves the position; returns the new one.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t GetSize();
    virtual void SetSize(int64_t newSize);

    int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    // Read or write exactly `count` bytes: EReadError "Stream read error" /
    // EWriteError "Stream write error" otherwise.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies `count` bytes from the source's position (count 0: the whole source from its
    // start); returns the number copied.
    int64_t CopyFrom(TStream& source, int64_t count);

    // Everything from the current position to the end, as bytes.
    std::string ReadRemaining();
};

// File open modes, as the run-time library numbers them.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
// Share modes are accepted and have no effect on Linux.
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// A stream over an open file descriptor, which it does not own.
class THandleStream : public TStream {
    RTL_CLASS(THandleStream)
public:
    explicit THandleStream(int handle) : FHandle(handle) { }
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;
    int Handle() const { return FHandle; }

protected:
    int FHandle;
};

// A file opened by name. fmCreate creates or truncates (mode 0666 before the umask).
// Raises EFCreateError "Cannot create file "%s". %s" or EFOpenError "Cannot open file
// "%s". %s" with the system's reason.
class TFileStream : public THandleStream {
    RTL_CLASS(TFileStream)
public:
    TFileStream(const String& fileName, uint16_t mode);
    ~TFileStream() override;
    const String& FileName() const { return FFileName; }

private:
    String FFileName;
};

// A growable stream in memory.
class TMemoryStream : public TStream {
    RTL_CLASS(TMemoryStream)
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : FData(std::move(bytes)) { }
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t newSize) override;

    void Clear();
    const char* Memory() const { return FData.data(); }
    char* Memory() { return FData.data(); }
    const std::string& Bytes() const { return FData; }
    void LoadFromStream(TStream& source);
    void LoadFromFile(const String& fileName);
    void SaveToStream(TStream& dest) const;
    void SaveToFile(const String& fileName) const;

private:
    std::string FData;
    int64_t FPosition = 0;
};

}
