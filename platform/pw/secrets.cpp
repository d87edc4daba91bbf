// Password hashes and sealed passwords of the document store. The clear
// password is never written anywhere: users keep an Argon2id hash, and the
// auto-login preference keeps the password sealed with a key of this machine
// (a file in the store's folder on C:).
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include "platform/core/textconv.h"
#include "platform/pw/store.h"
#include "platform/pw/store_admin.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"

namespace plat::pw {
namespace {

constexpr const char* kMachineKeyName = "\\machine.key";
// libsodium's interactive limits (64 MiB, 2 passes). A hash string records the
// cost it was made with, so older hashes verify with theirs and are made
// anew at the next good login (PasswordNeedsRehash).
constexpr unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kHashMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void StartSodium() {
  if (sodium_init() < 0) throw StoreError("libsodium cannot start");
}

// A new key file readable by its owner only; created exclusively, so two
// processes never end up with different keys.
std::vector<BYTE> MakeMachineKey(const std::string& path) {
  std::vector<BYTE> key(crypto_secretbox_KEYBYTES);
  crypto_secretbox_keygen(key.data());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  const bool written = write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(fd) == 0;
  close(fd);
  if (written) return key;
  unlink(path.c_str());
  throw StoreError("cannot write the machine key");
}

std::vector<BYTE> MachineKey() {
  StartSodium();
  const std::string folder = StoreHostPath(StoreFolder());
  if (!MakePrivateFolders(folder)) throw StoreError("cannot make the store's folder " + folder);
  const std::string windowsPath = StoreFolder() + kMachineKeyName;
  std::vector<BYTE> key;
  if (ReadWholeFile(windowsPath.c_str(), key) && key.size() == crypto_secretbox_KEYBYTES) return key;
  key = MakeMachineKey(folder + "/machine.key");
  if (!key.empty()) return key;
  // Another process made it meanwhile.
  if (ReadWholeFile(windowsPath.c_str(), key) && key.size() == crypto_secretbox_KEYBYTES) return key;
  throw StoreError("the machine key " + windowsPath + " cannot be read");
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

bool PasswordNeedsRehash(const std::string& hash) {
  StartSodium();
  return crypto_pwhash_str_needs_rehash(hash.c_str(), kHashOps, kHashMemory) != 0;
}

std::optional<std::string> PasswordText(std::u16string_view password) {
  std::string text = Utf16ToUtf8(password);
  // A lone surrogate would become U+FFFD, and every other broken text with it.
  if (Utf8ToUtf16(text) != password) return std::nullopt;
  return text;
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
