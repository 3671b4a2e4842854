/*
 * Runs external programs through QProcess, converting text between UTF-8 std::string and QString
 * on the way in and out, and answers failures by the return value with QProcess's message in the
 * error argument, which a success leaves untouched.
 */
#include "platform/ui/qt_process_launcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/ui/qt_text.h"

namespace qv {
namespace {

QStringList ToArgs(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << ToQString(a);
  return list;
}

}  // namespace

std::string TQtProcessLauncher::FindProgram(const std::string& name) {
  return FromQString(QStandardPaths::findExecutable(ToQString(name)));
}

bool TQtProcessLauncher::StartDetached(const std::string& program, const std::vector<std::string>& args,
                                       std::string& error) {
  QProcess process;
  process.setProgram(ToQString(program));
  process.setArguments(ToArgs(args));
  // The started program lives on after the local QProcess object is gone.
  if (process.startDetached()) return true;
  error = FromQString(process.errorString());
  return false;
}

int TQtProcessLauncher::Run(const std::string& program, const std::vector<std::string>& args, std::string& error) {
  QProcess process;
  process.start(ToQString(program), ToArgs(args));
  // The -1 lifts QProcess's default limit of 30 seconds, so the call blocks as long as the program
  // runs. A crashed program is a failure too, since its exit code means nothing.
  if (!process.waitForStarted() || !process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
    error = FromQString(process.errorString());
    return -1;
  }
  return process.exitCode();
}

std::vector<std::string> SplitParameterText(const std::string& text) {
  std::vector<std::string> result;
  for (const QString& a : QProcess::splitCommand(ToQString(text))) result.push_back(FromQString(a));
  return result;
}

}  // namespace qv
