#!/usr/bin/env bash
# Installs the Debian packages the suite needs, when any is missing. Runs as
# root without standard input (CI), or through sudo.
#   scripts/deps.sh run    what building and running the two programs needs
#   scripts/deps.sh test   that and everything the test run uses (the default)
set -euo pipefail

# Compiler and build tools, the terminal and sound libraries, and lp, which
# prints.
run_packages=(
  cmake g++ make pkg-config
  libncurses-dev libsdl2-dev
  cups-client
)
# GoogleTest, Google Benchmark, clang 14 with the sanitizer and fuzzer
# runtimes of that same version (test.sh builds the fuzzers with clang-14), the
# format check, the terminals of the end-to-end tests and the terminal types
# they try, sox for the sound checks, the print scheduler and sound server the
# tests run privately, and strace, with which a benchmark counts the writes of
# a frame.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format
  tmux libvterm-dev ncurses-term sox strace
  cups-daemon pulseaudio pulseaudio-utils
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq </dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
