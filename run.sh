#!/usr/bin/env bash
# Installs what is missing, builds, and starts the front end (or the program
# named: ./run.sh VXCREATE) in run/, a folder that holds the instruction
# documents.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
program=${1:-KALDRON}
mkdir -p run
for doc in docs/*.DOC; do
  [ -e "$doc" ] && cp -f "$doc" run/
done
cd run
exec ../build/bin/"$program" "${@:2}"
