#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev ccache locales
          pkg-config libzip-dev libpugixml-dev libxlsxwriter-dev
          libsqlite3-dev libsodium-dev libcurl4-openssl-dev libcairo2-dev fonts-dejavu-core libfreetype-dev libfontconfig-dev fonts-crosextra-carlito fonts-crosextra-caladea fonts-liberation2
          librsvg2-bin poppler-utils lld-16)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

# apt's own output goes to a log; a user sees it only when apt fails.
install_missing() {
  local log=build/setup-apt.log sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  mkdir -p build
  echo "setup: installing ${missing[*]} (apt's output: $log)"
  if ! { "${sudo_cmd[@]}" apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
    echo "setup: apt failed; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}
if ((${#missing[@]})); then
  install_missing
fi
# A locale with a decimal comma, so the tests can show that stored reals do not
# follow the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || echo "setup: no de_DE.UTF-8 locale; locale tests will be skipped"
fi
