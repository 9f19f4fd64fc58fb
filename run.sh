#!/usr/bin/env bash
# Installs what running needs and is missing, builds the two programs, and
# starts the front end (or the program named: ./run.sh VXCREATE) in run/, a
# folder that holds the instruction documents.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh run
# A fresh build folder is set up without the tests, whose packages only
# ./test.sh installs; one that ./test.sh has set up keeps them.
tests=()
[ -f build/CMakeCache.txt ] || tests=(-DVX_BUILD_TESTS=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target KALDRON VXCREATE
program=${1:-KALDRON}
mkdir -p run
for doc in docs/*.DOC; do
  [ -e "$doc" ] && cp -f "$doc" run/
done
cd run
exec ../build/bin/"$program" "${@:2}"
