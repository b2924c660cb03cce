#!/usr/bin/env bash
# bqdm.exe stopped in the middle of a merge, by Ctrl+C as a user at the
# console stops it, and killed, as Task Manager's "End task" or a power
# cut ends it: the temporary file, which holds the recipients' TINs, must
# go, and no output may appear. Wine turns SIGINT into the console's
# Ctrl+C event; a killed process's temporary goes with its handle. Prints
# its result in GoogleTest's closing lines, for run-tests.sh to count.
#   interrupt-test.sh BUILD_DIR CODEPAGE    (the prefix's wine server already started)
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: interrupt-test.sh BUILD_DIR CODEPAGE" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$1" && pwd)"
. "$here/wine-env.sh"
bq_wine_env "$build" "$2" || exit 2

scratch="$build/wine/interrupt-$2-$$"
merge=""
cleanup() {
    [ -z "$merge" ] || kill -9 "$merge" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch"

# Three million 1098-E records: the merge writes for a second or more,
# time enough to stop it while its temporary file is there.
extract="$scratch/x.txt"
{
    printf 'FORM 1098-E\r\nKEY 0191000000000010010000\r\n{BEGIN DATA}\r\n'
    yes $'ONE\r\n000000001\r\n125.00\r' | head -n 9000000
    printf '{END DATA}\r\n'
} >"$extract"

bq_test_start Interrupt.CtrlCOrAKillDuringAMergeLeavesNoTemporaryFile
for signal in INT KILL; do
    bq_wine_run timeout -k 5 120 "$WINELOADER" "$build/bin/bqdm.exe" merge "Z:${extract//\//\\}" --quiet \
        >"$scratch/out" 2>&1 &
    merge=$!
    temporary=""
    for _ in $(seq 3000); do
        temporary="$(find "$scratch" -name '~bq*.tmp' | head -n 1)"
        [ -z "$temporary" ] && kill -0 "$merge" 2>/dev/null || break
        sleep 0.01
    done
    # The newest match is bqdm.exe itself, not the timeout that started it.
    program="$(pgrep -n -f "bqdm.exe merge Z:.*interrupt-$2-$$")"
    if [ -z "$temporary" ] || [ -z "$program" ]; then
        fail "SIG$signal: the merge ended before it could be stopped (temporary file: '$temporary')"
        continue
    fi
    kill -"$signal" "$program"
    wait "$merge" 2>/dev/null
    merge=""
    # The wine server closes a killed process's handles as it notices its end.
    for _ in $(seq 200); do
        left="$(cd "$scratch" && ls -A | grep -v -x -e x.txt -e out | tr '\n' ' ')"
        [ -n "$left" ] || break
        sleep 0.05
    done
    [ -z "$left" ] || fail "left behind after SIG$signal: $left"
    rm -f "$scratch"/2018DM_* "$scratch"/~bq*.tmp
done

bq_test_result
