#!/bin/sh
# The README's set-up commands: installs what is missing (make included), then runs
# the make target: "run" starts the TV program, "test" runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
exec make "$@"
