// Password hashes and sealed passwords of the document store. The clear
// password is never written anywhere: users keep an Argon2id hash, and the
// auto-login preference keeps the password sealed with a key of this machine
// (a file in the store's folder on C:).
#include <sodium.h>

#include "platform/pw/store.h"
#include "platform/pw/store_admin.h"
#include "platform/win/files.h"

namespace plat::pw {
namespace {

constexpr const char* kMachineKeyName = "\\machine.key";
// The stand-in store uses the interactive operation count with a small memory
// cost, so that tests that make many users stay fast; the hash string records
// its own cost, so verification follows whatever was stored.
constexpr unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kHashMemory = 1u << 20;

void StartSodium() {
  if (sodium_init() < 0) throw StoreError("libsodium cannot start");
}

std::vector<BYTE> MachineKey() {
  StartSodium();
  const std::string path = StoreFolder() + kMachineKeyName;
  std::vector<BYTE> key;
  if (ReadWholeFile(path.c_str(), key) && key.size() == crypto_secretbox_KEYBYTES) return key;
  key.resize(crypto_secretbox_KEYBYTES);
  crypto_secretbox_keygen(key.data());
  if (!WriteWholeFile(path.c_str(), key.data(), key.size())) throw StoreError("cannot write the machine key");
  return key;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  StartSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), kHashOps, kHashMemory) != 0)
    throw StoreError("cannot hash the password");
  return hash;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
  StartSodium();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::vector<BYTE> Seal(const std::string& clear) {
  const auto key = MachineKey();
  std::vector<BYTE> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const BYTE*>(clear.data()),
                        clear.size(), sealed.data(), key.data());
  return sealed;
}

std::optional<std::string> Unseal(const std::vector<BYTE>& sealed) {
  if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  const auto key = MachineKey();
  std::string clear(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<BYTE*>(clear.data()), sealed.data() + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, sealed.data(), key.data()) != 0)
    return std::nullopt;
  return clear;
}

}  // namespace plat::pw
