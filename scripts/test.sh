#!/usr/bin/env bash
# Fresh machine to a full test run: install, build, run every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh

# The toolkit-free code again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMIRK_SANITIZE=ON -DMIRK_GUI=OFF >/dev/null
cmake --build build-asan -j "$(nproc)" --target unit_tests
(cd build-asan && ctest --output-on-failure -R '^unit\.' -j "$(nproc)")

# Every fuzz target briefly, after replaying the inputs of earlier findings: a crash that comes
# back fails here. Longer runs are for people: bash scripts/fuzz.sh [SECONDS].
bash scripts/fuzz.sh 5

cd build
ctest --output-on-failure -j "$(nproc)"
