/*
 * Reads and writes the imaging settings, one store key per value, with the default for an unset
 * key given in the getter. Image handling, import and server settings are installation-wide
 * (skGlobal), while the client's filters, layout and server choice belong to the user (skUser).
 * Handling and import share one section, as do the server and its users, so a new key must be
 * unique across both classes. Values pass through without range checks; only the save path and the
 * FTP base directory involve any work.
 */
#include "config/image_config.h"

namespace qv {

bool TImageHandling::GetActive() { return ReadBool(skGlobal, "IMAGE_HANDLING", "ACTIVE", false); }
void TImageHandling::SetActive(bool value) { WriteBool(skGlobal, "IMAGE_HANDLING", "ACTIVE", value); }
std::string TImageHandling::GetEncryptionKey() { return ReadString(skGlobal, "IMAGE_HANDLING", "ENCRYPTION_KEY", ""); }
void TImageHandling::SetEncryptionKey(const std::string& value) {
  WriteString(skGlobal, "IMAGE_HANDLING", "ENCRYPTION_KEY", value);
}
std::string TImageHandling::GetEncryptionType() {
  return ReadString(skGlobal, "IMAGE_HANDLING", "ENCRYPTION_TYPE", "");
}
void TImageHandling::SetEncryptionType(const std::string& value) {
  WriteString(skGlobal, "IMAGE_HANDLING", "ENCRYPTION_TYPE", value);
}

std::string TImageHandling::GetSavePath() {
  // Storage is used directly here, so the method takes the read guard itself, and the default is
  // worked out under that same guard. The default is not written back: it follows MainDirectory()
  // until a path is saved. No separator is added, so a main directory "/data/" gives
  // "/data/IMAGES/".
  auto guard = ReadGuard();
  return Storage(skGlobal)->ReadString("IMAGE_HANDLING", "SAVE_PATH", MainDirectory() + "IMAGES/");
}

void TImageHandling::SetSavePath(const std::string& value) {
  WriteString(skGlobal, "IMAGE_HANDLING", "SAVE_PATH", value);
}

std::string TImageImport::GetBulkImageImportPath() {
  return ReadString(skGlobal, "IMAGE_HANDLING", "BULK_IMAGE_IMPORT_PATH", "");
}
void TImageImport::SetBulkImageImportPath(const std::string& value) {
  WriteString(skGlobal, "IMAGE_HANDLING", "BULK_IMAGE_IMPORT_PATH", value);
}
// This switch and the folder switch below are separate keys, and both read as off until set.
// Nothing here makes one imply the other, so the importing code has to decide what a mixed setting
// means.
bool TImageImport::GetDeleteFilesAfterImport() {
  return ReadBool(skGlobal, "IMAGE_HANDLING", "DELETE_FILES_AFTER_IMPORT", false);
}
void TImageImport::SetDeleteFilesAfterImport(bool value) {
  WriteBool(skGlobal, "IMAGE_HANDLING", "DELETE_FILES_AFTER_IMPORT", value);
}
bool TImageImport::GetDeleteFolderAfterImport() {
  return ReadBool(skGlobal, "IMAGE_HANDLING", "DELETE_FOLDER_AFTER_IMPORT", false);
}
void TImageImport::SetDeleteFolderAfterImport(bool value) {
  WriteBool(skGlobal, "IMAGE_HANDLING", "DELETE_FOLDER_AFTER_IMPORT", value);
}
std::string TImageImport::GetSingleImageImportPath() {
  return ReadString(skGlobal, "IMAGE_HANDLING", "SINGLE_IMAGE_IMPORT_PATH", "");
}
void TImageImport::SetSingleImageImportPath(const std::string& value) {
  WriteString(skGlobal, "IMAGE_HANDLING", "SINGLE_IMAGE_IMPORT_PATH", value);
}

std::string TImageServerConfig::GetDBFile() {
  return ReadString(skGlobal, "IMAGESERVER", "DBFile", "c:\\ImageServer\\db\\ImageServer.db");
}
void TImageServerConfig::SetDBFile(const std::string& value) { WriteString(skGlobal, "IMAGESERVER", "DBFile", value); }
bool TImageServerConfig::GetBackupImages() { return ReadBool(skGlobal, "IMAGESERVER", "BackupImages", true); }
void TImageServerConfig::SetBackupImages(bool value) { WriteBool(skGlobal, "IMAGESERVER", "BackupImages", value); }
// Holds a number, not a yes or no, despite its neighbour BackupImages being a switch. An unset key
// reads as 50.
int32_t TImageServerConfig::GetCompressImages() { return ReadInteger(skGlobal, "IMAGESERVER", "CompressImages", 50); }
void TImageServerConfig::SetCompressImages(int32_t value) {
  WriteInteger(skGlobal, "IMAGESERVER", "CompressImages", value);
}
// Initial quality, minimum and step are three unrelated keys with the defaults 90, 30 and 5.
// Neither the getters nor the setters compare them, so code that relies on the minimum lying below
// the initial value, or on a step above zero, has to check that itself.
int32_t TImageServerConfig::GetCompressionInitialQuality() {
  return ReadInteger(skGlobal, "IMAGESERVER", "CompressionInitialQuality", 90);
}
void TImageServerConfig::SetCompressionInitialQuality(int32_t value) {
  WriteInteger(skGlobal, "IMAGESERVER", "CompressionInitialQuality", value);
}
int32_t TImageServerConfig::GetCompressionMinQuality() {
  return ReadInteger(skGlobal, "IMAGESERVER", "CompressionMinQuality", 30);
}
void TImageServerConfig::SetCompressionMinQuality(int32_t value) {
  WriteInteger(skGlobal, "IMAGESERVER", "CompressionMinQuality", value);
}
int32_t TImageServerConfig::GetCompressionStep() { return ReadInteger(skGlobal, "IMAGESERVER", "CompressionStep", 5); }
void TImageServerConfig::SetCompressionStep(int32_t value) {
  WriteInteger(skGlobal, "IMAGESERVER", "CompressionStep", value);
}
// The defaults 20 and 21 are the standard FTP data and control ports.
int32_t TImageServerConfig::GetDefaultDataPort() { return ReadInteger(skGlobal, "IMAGESERVER", "DefaultDataPort", 20); }
void TImageServerConfig::SetDefaultDataPort(int32_t value) {
  WriteInteger(skGlobal, "IMAGESERVER", "DefaultDataPort", value);
}
int32_t TImageServerConfig::GetDefaultPort() { return ReadInteger(skGlobal, "IMAGESERVER", "DefaultPort", 21); }
void TImageServerConfig::SetDefaultPort(int32_t value) { WriteInteger(skGlobal, "IMAGESERVER", "DefaultPort", value); }
std::string TImageServerConfig::GetServerName() { return ReadString(skGlobal, "IMAGESERVER", "SERVERNAME", ""); }
void TImageServerConfig::SetServerName(const std::string& value) {
  WriteString(skGlobal, "IMAGESERVER", "SERVERNAME", value);
}
bool TImageServerConfig::GetDBVerbose() { return ReadBool(skGlobal, "IMAGESERVER", "DBVerbose", false); }
void TImageServerConfig::SetDBVerbose(bool value) { WriteBool(skGlobal, "IMAGESERVER", "DBVerbose", value); }
bool TImageServerConfig::GetFTPVerbose() { return ReadBool(skGlobal, "IMAGESERVER", "FTPVerbose", false); }
void TImageServerConfig::SetFTPVerbose(bool value) { WriteBool(skGlobal, "IMAGESERVER", "FTPVerbose", value); }

std::string TImageServerConfig::GetFTPBaseDir() {
  std::string dir = ReadString(skGlobal, "IMAGESERVER", "FTPBaseDir", "c:\\ImageServer\\ftp");
  // Callers can append a file name directly, because the result always ends in a separator:
  // "c:\ImageServer\ftp" gains a backslash, while "/srv/ftp/" stays as it is. The empty test must
  // come first, since back() on an empty string is undefined; a stored empty value gives a lone
  // backslash.
  if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
  return dir;
}

// Stores the text as given; the separator is added on reading, so "d:\ftp" is read back as
// "d:\ftp\".
void TImageServerConfig::SetFTPBaseDir(const std::string& value) {
  WriteString(skGlobal, "IMAGESERVER", "FTPBaseDir", value);
}

std::string TImageServerConfig::GetImageQDir() { return ReadString(skGlobal, "IMAGESERVER", "ImageQDir", "ImageQ\\"); }

void TImageServerConfig::SetImageQDir(const std::string& value) {
  WriteString(skGlobal, "IMAGESERVER", "ImageQdir", value);
}

// Reads as off until set. It is independent of UserList: turning it on or off leaves the stored
// list alone.
bool TImageServerUsersConfig::GetAllowAllConnections() {
  return ReadBool(skGlobal, "IMAGESERVER", "AllowAllConnections", false);
}
void TImageServerUsersConfig::SetAllowAllConnections(bool value) {
  WriteBool(skGlobal, "IMAGESERVER", "AllowAllConnections", value);
}
// One string in the store, handed over as it stands; splitting it into users is left to the
// caller.
std::string TImageServerUsersConfig::GetUserList() { return ReadString(skGlobal, "IMAGESERVER", "UserList", ""); }
void TImageServerUsersConfig::SetUserList(const std::string& value) {
  WriteString(skGlobal, "IMAGESERVER", "UserList", value);
}

// "ALL" is what a user who never chose a filter gets, here and for exam date, procedure, patient
// name, room and status. Code that applies the filters must treat that word as no restriction, not
// as a value to match.
std::string TImageClientConfig::GetDoctors() { return ReadString(skUser, "IMAGECLIENT", "Doctors", "ALL"); }
void TImageClientConfig::SetDoctors(const std::string& value) { WriteString(skUser, "IMAGECLIENT", "Doctors", value); }
// Ten entries, one per column by position: by default the fifth, sixth and tenth are True. The
// text is not parsed or checked here.
std::string TImageClientConfig::GetColumnVisibility() {
  return ReadString(skUser, "IMAGECLIENT", "ColumnVisibility",
                    "False,False,False,False,True,True,False,False,False,True");
}
void TImageClientConfig::SetColumnVisibility(const std::string& value) {
  WriteString(skUser, "IMAGECLIENT", "ColumnVisibility", value);
}
std::string TImageClientConfig::GetColumnWidths() {
  // Also ten entries, in step with ColumnVisibility: the visible fifth, sixth and tenth columns
  // get 14, 12 and 30. Adding or moving a column means changing both defaults, and users' saved
  // lists still have the old layout.
  return ReadString(skUser, "IMAGECLIENT", "ColumnWidths", "6,6,6,11,14,12,35,15,18,30");
}
void TImageClientConfig::SetColumnWidths(const std::string& value) {
  WriteString(skUser, "IMAGECLIENT", "ColumnWidths", value);
}
std::string TImageClientConfig::GetExamDate() { return ReadString(skUser, "IMAGECLIENT", "ExamDate", "ALL"); }
void TImageClientConfig::SetExamDate(const std::string& value) {
  WriteString(skUser, "IMAGECLIENT", "ExamDate", value);
}
// Height and Width read as 0 when nothing was saved, unlike Left and Top, which start at 10. A
// window cannot usefully take 0 as its size, so the caller needs its own size in that case.
int32_t TImageClientConfig::GetHeight() { return ReadInteger(skUser, "IMAGECLIENT", "Height", 0); }
void TImageClientConfig::SetHeight(int32_t value) { WriteInteger(skUser, "IMAGECLIENT", "Height", value); }
int32_t TImageClientConfig::GetImageWidth() { return ReadInteger(skUser, "IMAGECLIENT", "ImageWidth", 250); }
void TImageClientConfig::SetImageWidth(int32_t value) { WriteInteger(skUser, "IMAGECLIENT", "ImageWidth", value); }
int32_t TImageClientConfig::GetLeft() { return ReadInteger(skUser, "IMAGECLIENT", "Left", 10); }
void TImageClientConfig::SetLeft(int32_t value) { WriteInteger(skUser, "IMAGECLIENT", "Left", value); }
std::string TImageClientConfig::GetMedicalProcedure() {
  return ReadString(skUser, "IMAGECLIENT", "MedicalProcedure", "ALL");
}
void TImageClientConfig::SetMedicalProcedure(const std::string& value) {
  WriteString(skUser, "IMAGECLIENT", "MedicalProcedure", value);
}
std::string TImageClientConfig::GetPatientName() { return ReadString(skUser, "IMAGECLIENT", "PatientName", "ALL"); }
void TImageClientConfig::SetPatientName(const std::string& value) {
  WriteString(skUser, "IMAGECLIENT", "PatientName", value);
}
// Only stored: the setters for ServerIP and ServerPort do not look at it, so the caller decides
// whether to save them.
bool TImageClientConfig::GetRememberServer() { return ReadBool(skUser, "IMAGECLIENT", "RememberServer", true); }
void TImageClientConfig::SetRememberServer(bool value) { WriteBool(skUser, "IMAGECLIENT", "RememberServer", value); }
std::string TImageClientConfig::GetRoom() { return ReadString(skUser, "IMAGECLIENT", "Room", "ALL"); }
void TImageClientConfig::SetRoom(const std::string& value) { WriteString(skUser, "IMAGECLIENT", "Room", value); }
std::string TImageClientConfig::GetStatus() { return ReadString(skUser, "IMAGECLIENT", "Status", "ALL"); }
void TImageClientConfig::SetStatus(const std::string& value) { WriteString(skUser, "IMAGECLIENT", "Status", value); }
std::string TImageClientConfig::GetServerIP() { return ReadString(skUser, "IMAGECLIENT", "ServerIP", ""); }
void TImageClientConfig::SetServerIP(const std::string& value) {
  WriteString(skUser, "IMAGECLIENT", "ServerIP", value);
}
// An unset port reads as -1, which lies outside 0 to 65535 and so cannot be confused with a real
// one. Test for it before connecting.
int32_t TImageClientConfig::GetServerPort() { return ReadInteger(skUser, "IMAGECLIENT", "ServerPort", -1); }
void TImageClientConfig::SetServerPort(int32_t value) { WriteInteger(skUser, "IMAGECLIENT", "ServerPort", value); }
int32_t TImageClientConfig::GetTop() { return ReadInteger(skUser, "IMAGECLIENT", "Top", 10); }
void TImageClientConfig::SetTop(int32_t value) { WriteInteger(skUser, "IMAGECLIENT", "Top", value); }
int32_t TImageClientConfig::GetWidth() { return ReadInteger(skUser, "IMAGECLIENT", "Width", 0); }
void TImageClientConfig::SetWidth(int32_t value) { WriteInteger(skUser, "IMAGECLIENT", "Width", value); }

}  // namespace qv
