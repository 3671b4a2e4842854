// Clinical images: whether they travel with messages and where they are
// saved, where they are imported from, the image server and its users
// (installation-wide), and the image client window (per user).
#pragma once

#include <string>

#include "config/config_object.h"

namespace qv {

// The IID is the identity a caller names when it queries an object for this interface, so it must
// stay unique among interfaces and go with this method list. IInterface is a virtual base, so an
// object that gathers several such interfaces still holds a single IInterface part.
class IImageHandling : public virtual IInterface {
 public:
  // A static constexpr member is implicitly inline, so this header can be included by many sources
  // without a separate definition of the IID.
  static constexpr TGUID IID{"{2DE46E8E-9B36-4F15-AA24-0C582DC897CF}"};
  // The getters are not const, here and in the interfaces below, so code that holds only a const
  // reference cannot read a setting.
  virtual bool GetActive() = 0;
  virtual void SetActive(bool value) = 0;
  virtual std::string GetEncryptionKey() = 0;
  virtual void SetEncryptionKey(const std::string& value) = 0;
  // The type is text rather than an enumeration, so the compiler cannot catch a misspelt type
  // name.
  virtual std::string GetEncryptionType() = 0;
  virtual void SetEncryptionType(const std::string& value) = 0;
  // By default the main directory's "IMAGES/".
  virtual std::string GetSavePath() = 0;
  virtual void SetSavePath(const std::string& value) = 0;
};

class IImageImport : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8D8B8379-B0C3-4B83-B2E6-B79E58E6DEFE}"};
  // Bulk and single image import keep separate paths, so a caller that moves the import location
  // has to set both.
  virtual std::string GetBulkImageImportPath() = 0;
  virtual void SetBulkImageImportPath(const std::string& value) = 0;
  // Files and folder have a switch each. Neither setter takes the other's value, so a caller that
  // wants both removed makes two calls.
  virtual bool GetDeleteFilesAfterImport() = 0;
  virtual void SetDeleteFilesAfterImport(bool value) = 0;
  virtual bool GetDeleteFolderAfterImport() = 0;
  virtual void SetDeleteFolderAfterImport(bool value) = 0;
  virtual std::string GetSingleImageImportPath() = 0;
  virtual void SetSingleImageImportPath(const std::string& value) = 0;
};

// The "c:\ImageServer\..." defaults are the server's own stored texts.
class IImageServerConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C97C2579-96FD-48EC-A492-C53E207F9CBA}"};
  virtual std::string GetDBFile() = 0;
  virtual void SetDBFile(const std::string& value) = 0;
  virtual bool GetBackupImages() = 0;
  virtual void SetBackupImages(bool value) = 0;
  // An int32_t, unlike the bool of GetBackupImages, so it can carry more than on and off.
  // Narrowing it to bool in a caller would lose that.
  virtual int32_t GetCompressImages() = 0;
  virtual void SetCompressImages(int32_t value) = 0;
  // Initial quality, minimum quality and step are set one at a time. Between two calls a reader
  // can meet a mix of old and new numbers, so code that uses them together should not assume they
  // were chosen together.
  virtual int32_t GetCompressionInitialQuality() = 0;
  virtual void SetCompressionInitialQuality(int32_t value) = 0;
  virtual int32_t GetCompressionMinQuality() = 0;
  virtual void SetCompressionMinQuality(int32_t value) = 0;
  virtual int32_t GetCompressionStep() = 0;
  virtual void SetCompressionStep(int32_t value) = 0;
  // The data port and the default port have the same type and close names, so swapping them in a
  // caller compiles without complaint.
  virtual int32_t GetDefaultDataPort() = 0;
  virtual void SetDefaultDataPort(int32_t value) = 0;
  virtual int32_t GetDefaultPort() = 0;
  virtual void SetDefaultPort(int32_t value) = 0;
  virtual std::string GetServerName() = 0;
  virtual void SetServerName(const std::string& value) = 0;
  virtual bool GetDBVerbose() = 0;
  virtual void SetDBVerbose(bool value) = 0;
  virtual bool GetFTPVerbose() = 0;
  virtual void SetFTPVerbose(bool value) = 0;
  // Always ends in a backslash.
  virtual std::string GetFTPBaseDir() = 0;
  virtual void SetFTPBaseDir(const std::string& value) = 0;
  // Read as "ImageQDir", written as "ImageQdir": one value in the store.
  virtual std::string GetImageQDir() = 0;
  virtual void SetImageQDir(const std::string& value) = 0;
};

class IImageServerUsersConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3996D9B9-863F-4F80-92EE-10729A3DE05D}"};
  // The flag does not replace the user list: both can hold a value at the same time, and reading
  // one alone shows half of the setting.
  virtual bool GetAllowAllConnections() = 0;
  virtual void SetAllowAllConnections(bool value) = 0;
  // The whole list travels as one string, so changing one user means reading it, editing the text
  // and setting all of it again.
  virtual std::string GetUserList() = 0;
  virtual void SetUserList(const std::string& value) = 0;
};

// Per user; reached only through the configuration root.
class IImageClientConfig : public virtual IInterface {
 public:
  // This interface declares no IID, unlike the four above, so a caller has none to name in a query
  // for it.
  virtual std::string GetDoctors() = 0;
  virtual void SetDoctors(const std::string& value) = 0;
  // Visibility and widths are two separate texts. Code that adds or reorders columns has to keep
  // both in step.
  virtual std::string GetColumnVisibility() = 0;
  virtual void SetColumnVisibility(const std::string& value) = 0;
  virtual std::string GetColumnWidths() = 0;
  virtual void SetColumnWidths(const std::string& value) = 0;
  // The exam date passes as text, so the code that writes it and the code that reads it must agree
  // on one format.
  virtual std::string GetExamDate() = 0;
  virtual void SetExamDate(const std::string& value) = 0;
  virtual int32_t GetHeight() = 0;
  virtual void SetHeight(int32_t value) = 0;
  // This is a separate setting from GetWidth below. Both are int32_t, so a mix-up compiles.
  virtual int32_t GetImageWidth() = 0;
  virtual void SetImageWidth(int32_t value) = 0;
  // Left and top are signed for good reason: on Windows a window on a monitor left of or above the
  // primary one has negative coordinates.
  virtual int32_t GetLeft() = 0;
  virtual void SetLeft(int32_t value) = 0;
  virtual std::string GetMedicalProcedure() = 0;
  virtual void SetMedicalProcedure(const std::string& value) = 0;
  virtual std::string GetPatientName() = 0;
  virtual void SetPatientName(const std::string& value) = 0;
  virtual bool GetRememberServer() = 0;
  virtual void SetRememberServer(bool value) = 0;
  virtual std::string GetRoom() = 0;
  virtual void SetRoom(const std::string& value) = 0;
  virtual std::string GetStatus() = 0;
  virtual void SetStatus(const std::string& value) = 0;
  virtual std::string GetServerIP() = 0;
  virtual void SetServerIP(const std::string& value) = 0;
  virtual int32_t GetServerPort() = 0;
  virtual void SetServerPort(int32_t value) = 0;
  virtual int32_t GetTop() = 0;
  virtual void SetTop(int32_t value) = 0;
  virtual int32_t GetWidth() = 0;
  virtual void SetWidth(int32_t value) = 0;
};

// The class declares no data members, so whatever an object remembers lies in TConfigObjectBase,
// and the inherited constructors are enough to build one.
class TImageHandling : public TConfigObjectBase, public IImageHandling {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetActive() override;
  void SetActive(bool value) override;
  std::string GetEncryptionKey() override;
  void SetEncryptionKey(const std::string& value) override;
  std::string GetEncryptionType() override;
  void SetEncryptionType(const std::string& value) override;
  std::string GetSavePath() override;
  void SetSavePath(const std::string& value) override;
};

// The override marks make the compiler reject a method whose signature drifts from IImageImport. A
// pure method left without an override would make the class abstract, and it could no longer be
// created.
class TImageImport : public TConfigObjectBase, public IImageImport {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetBulkImageImportPath() override;
  void SetBulkImageImportPath(const std::string& value) override;
  bool GetDeleteFilesAfterImport() override;
  void SetDeleteFilesAfterImport(bool value) override;
  bool GetDeleteFolderAfterImport() override;
  void SetDeleteFolderAfterImport(bool value) override;
  std::string GetSingleImageImportPath() override;
  void SetSingleImageImportPath(const std::string& value) override;
};

// A new server setting needs a pure pair in IImageServerConfig, the matching overrides here and
// their bodies.
class TImageServerConfig : public TConfigObjectBase, public IImageServerConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetDBFile() override;
  void SetDBFile(const std::string& value) override;
  bool GetBackupImages() override;
  void SetBackupImages(bool value) override;
  int32_t GetCompressImages() override;
  void SetCompressImages(int32_t value) override;
  int32_t GetCompressionInitialQuality() override;
  void SetCompressionInitialQuality(int32_t value) override;
  int32_t GetCompressionMinQuality() override;
  void SetCompressionMinQuality(int32_t value) override;
  int32_t GetCompressionStep() override;
  void SetCompressionStep(int32_t value) override;
  int32_t GetDefaultDataPort() override;
  void SetDefaultDataPort(int32_t value) override;
  int32_t GetDefaultPort() override;
  void SetDefaultPort(int32_t value) override;
  std::string GetServerName() override;
  void SetServerName(const std::string& value) override;
  bool GetDBVerbose() override;
  void SetDBVerbose(bool value) override;
  bool GetFTPVerbose() override;
  void SetFTPVerbose(bool value) override;
  std::string GetFTPBaseDir() override;
  void SetFTPBaseDir(const std::string& value) override;
  std::string GetImageQDir() override;
  void SetImageQDir(const std::string& value) override;
};

// The configuration base and the interface are different parts of one object, at different
// addresses. Converting between pointers to them takes a dynamic_cast or a step through this
// class, not a reinterpretation.
class TImageServerUsersConfig : public TConfigObjectBase, public IImageServerUsersConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetAllowAllConnections() override;
  void SetAllowAllConnections(bool value) override;
  std::string GetUserList() override;
  void SetUserList(const std::string& value) override;
};

// Place and size of the window are four values with four setters, so saving a window takes four
// calls.
class TImageClientConfig : public TConfigObjectBase, public IImageClientConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetDoctors() override;
  void SetDoctors(const std::string& value) override;
  std::string GetColumnVisibility() override;
  void SetColumnVisibility(const std::string& value) override;
  std::string GetColumnWidths() override;
  void SetColumnWidths(const std::string& value) override;
  std::string GetExamDate() override;
  void SetExamDate(const std::string& value) override;
  int32_t GetHeight() override;
  void SetHeight(int32_t value) override;
  int32_t GetImageWidth() override;
  void SetImageWidth(int32_t value) override;
  int32_t GetLeft() override;
  void SetLeft(int32_t value) override;
  std::string GetMedicalProcedure() override;
  void SetMedicalProcedure(const std::string& value) override;
  std::string GetPatientName() override;
  void SetPatientName(const std::string& value) override;
  bool GetRememberServer() override;
  void SetRememberServer(bool value) override;
  std::string GetRoom() override;
  void SetRoom(const std::string& value) override;
  std::string GetStatus() override;
  void SetStatus(const std::string& value) override;
  std::string GetServerIP() override;
  void SetServerIP(const std::string& value) override;
  int32_t GetServerPort() override;
  void SetServerPort(int32_t value) override;
  int32_t GetTop() override;
  void SetTop(int32_t value) override;
  int32_t GetWidth() override;
  void SetWidth(int32_t value) override;
};

}  // namespace qv
