#!/usr/bin/env bash
# Fresh machine to a running editor: install, build, make the demo ROM, start the editor on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
[ -f build/demo.nes ] || build/mirk demo build/demo.nes
exec build/MirkToller build/demo.nes
