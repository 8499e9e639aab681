// Byte streams with 64-bit sizes: the abstract stream, memory and file streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace zorva {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  const char* ClassName() const override { return "TStream"; }

  // Read and Write move up to count bytes and return how many moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t getPosition() { return Seek(0, TSeekOrigin::soCurrent); }
  void setPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  virtual int64_t getSize();
  virtual void setSize(int64_t size);

  // Exact transfers: EReadError "Stream read error" / EWriteError "Stream write error"
  // when fewer bytes than asked can be moved.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source's position; count 0 copies all of source from its start.
  int64_t CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream {
 public:
  const char* ClassName() const override { return "TMemoryStream"; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t getSize() override { return static_cast<int64_t>(data_.size()); }
  void setSize(int64_t size) override;

  uint8_t* Memory() { return data_.data(); }
  const uint8_t* Memory() const { return data_.data(); }
  void Clear();
  void LoadFromStream(TStream& source);
  void SaveToStream(TStream& dest);
  void LoadFromFile(const UnicodeString& fileName);
  void SaveToFile(const UnicodeString& fileName);

 private:
  std::vector<uint8_t> data_;
  int64_t position_ = 0;
};

// File open modes; fmCreate creates or truncates the file for writing.
enum : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
 public:
  // Raises EFOpenError "Cannot open file "NAME". REASON" or EFCreateError "Cannot create
  // file "NAME". REASON".
  TFileStream(const UnicodeString& fileName, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  const char* ClassName() const override { return "TFileStream"; }
  const UnicodeString& FileName() const { return fileName_; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void setSize(int64_t size) override;

 private:
  UnicodeString fileName_;
  int fd_ = -1;
};

}  // namespace zorva
