#!/usr/bin/env bash
# Fresh machine to a full test run: install, build, run every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh

# The toolkit-free code again under AddressSanitizer and UndefinedBehaviorSanitizer, and mirk
# built with them against its program tests (the corpus of bad inputs among them; installing
# is left out, as this build has no editor to install).
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMIRK_SANITIZE=ON -DMIRK_GUI=OFF -DMIRK_WEB=OFF >/dev/null
cmake --build build-asan -j "$(nproc)" --target unit_tests cli_tests
(cd build-asan && ctest --output-on-failure -R '^(unit|cli)\.' -E '^cli\.Install\.' -j "$(nproc)")

# The GUI tests once more under AddressSanitizer and UndefinedBehaviorSanitizer. Leaks are
# checked too, except those the toolkit's own libraries keep (tests/gui/toolkit_leaks.supp).
cmake -S . -B build-asan-gui -DCMAKE_BUILD_TYPE=Debug -DMIRK_SANITIZE=ON -DMIRK_WEB=OFF >/dev/null
cmake --build build-asan-gui -j "$(nproc)" --target gui_tests
(cd build-asan-gui &&
  LSAN_OPTIONS="suppressions=$PWD/../tests/gui/toolkit_leaks.supp:print_suppressions=0" \
    ctest --output-on-failure -R '^gui_tests$')

# Every fuzz target briefly, after replaying the inputs of earlier findings: a crash that comes
# back fails here. A fixed number of executions with a fixed seed from the kept inputs and the
# seed corpus, so that every run of this script checks the same inputs. Open-ended fuzzing is for
# people: bash scripts/fuzz.sh [SECONDS].
bash scripts/fuzz.sh --runs 2000

cd build
ctest --output-on-failure -j "$(nproc)"
