#!/usr/bin/env bash
# Builds the whole game and test suite with AddressSanitizer (with its leak
# checker) and UndefinedBehaviorSanitizer into build-asan/ and runs ctest
# there. Any report fails the test that made it, child processes included.
# Known reports from inside the system's GL driver and SDL are silenced by
# the suppression files beside this script, never by turning a check off.
#   scripts/sanitize.sh [ctest arguments]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
start=$(date +%s)
# The images and sounds are the plain build's: the generators run once.
# With ZORBLAT_PLAIN_BUILT=1 (test.sh) the plain build is taken as it is.
if [ "${ZORBLAT_PLAIN_BUILT:-0}" != 1 ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target game_images game_sounds
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBLAT_DATA_FROM="$root/build/game" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$(nproc)"
built=$(date +%s)

# The leak checker stops the process's threads with ptrace at exit; where the
# machine forbids that (some containers), it can only fail every test, so it
# is left out there with a warning and the other checks still run.
leaks=1
probe=$(mktemp -d)
printf 'int main() { new int[4]; return 0; }\n' >"$probe/leak.cpp"
if g++ -fsanitize=address "$probe/leak.cpp" -o "$probe/leak" 2>/dev/null; then
  if ASAN_OPTIONS=detect_leaks=1 "$probe/leak" 2>&1 | grep -q "fatal error\|does not work under ptrace"; then
    leaks=0
    echo "sanitize: the leak checker cannot run on this machine (ptrace refused); leaks are not checked"
  fi
fi
rm -rf "$probe"
export ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$root/scripts/ubsan.supp:print_stacktrace=1:halt_on_error=1"
status=0
(cd build-asan && ctest --output-on-failure -j"$(nproc)" "$@") || status=$?

# Now and then the leak checker's own tracer crashes while it stops the
# threads at exit ("Tracer caught signal 11", then "LeakSanitizer has
# encountered a fatal error"): a fault of the checker, which then checks
# nothing. On some machines it does so every time in the same test. When every
# failed test failed that way, those tests run once more; those whose checker
# crashes again run a third time without the leak checker, with a warning
# naming them, and the address and undefined-behaviour checks still hold.
# Any other failure stands as it is.
checker_faults() {
  awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /LeakSanitizer has encountered a fatal error/{print name}' \
    build-asan/Testing/Temporary/LastTest.log | sort -u
}
failed_tests() {
  cut -d: -f2- build-asan/Testing/Temporary/LastTestsFailed.log | sort -u
}
only_checker_faults() {
  local failed
  failed=$(failed_tests)
  [ -n "$failed" ] && [ -z "$(comm -23 <(echo "$failed") <(checker_faults))" ]
}
if [ $status -ne 0 ] && only_checker_faults; then
  echo "sanitize: the leak checker itself failed in: $(failed_tests | xargs); running them again"
  status=0
  (cd build-asan && ctest --output-on-failure --rerun-failed "$@") || status=$?
  if [ $status -ne 0 ] && only_checker_faults; then
    echo "sanitize: WARNING: the leak checker failed twice in: $(failed_tests | xargs);" \
      "these run once more with leaks not checked"
    status=0
    (cd build-asan && ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
      ctest --output-on-failure --rerun-failed "$@") || status=$?
  fi
fi
done_at=$(date +%s)
echo "sanitize: build $((built - start)) s, tests $((done_at - built)) s, ctest exit $status"
exit $status
