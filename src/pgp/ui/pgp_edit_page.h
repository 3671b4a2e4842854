// "PGP Configuration": the key rings of the main directory — the lists,
// a new key pair, import, export, delete, the default key and a key's
// properties.
#pragma once

#include <functional>
#include <string>

#include "config_ui/config_page.h"
#include "pgp/pgp_encryption_engine.h"

class QListWidget;

namespace qv {

class TPGP_Edit : public TConfigPage {
 public:
  explicit TPGP_Edit(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  // The questions of the page; tests answer them. chooseOpenFile and
  // chooseSaveFile: a name, empty for Cancel; askNewKey: true with the user
  // ID, the bits and the phrase (typed twice and the same).
  std::function<std::string()> chooseOpenFile;
  std::function<std::string(const std::string& keyName)> chooseSaveFile;
  std::function<bool(std::string& userId, int& bits, std::string& passPhrase)> askNewKey;
  std::function<bool(const std::string& text)> confirm;
  std::function<void(const std::vector<std::string>& properties)> showProperties;

  QListWidget* PublicKeys() const { return public_; }
  QListWidget* SecretKeys() const { return secret_; }
  // The engine the page works through; its folder decides the rings.
  TPGPEncryptionEngine& Engine() { return *engine_; }

  void Generate();
  void Import();
  void Export();
  void Delete();
  void MakeDefault();
  void Properties();

 protected:
  void Load() override { Fill(); }
  void Store() override {}

 private:
  void Fill();
  std::string Selected() const;
  Ref<TPGPEncryptionEngine> engine_;
  QListWidget* public_;
  QListWidget* secret_;
};

}  // namespace qv
