#!/usr/bin/env bash
# Builds one libFuzzer target with clang (ASan + UBSan, libraries instrumented)
# in its own build folder and runs it for a bounded time over the committed
# corpus fuzz/corpus/<target> (with the token dictionary fuzz/<target>.dict when
# there is one). New inputs go to a scratch corpus in the build
# folder; to keep useful ones, merge them into the committed corpus with
#   fuzz_<target> -merge=1 fuzz/corpus/<target> <scratch corpus>
#
# Usage: run_fuzz.sh TARGET SECONDS BUILD_DIR
# Exits 77 (reported by ctest as skipped) when clang or its fuzzer runtime is
# missing.
set -euo pipefail
target="$1"
seconds="${VANTREL_FUZZ_SECONDS:-$2}"
build="$(mkdir -p "$3" && cd "$3" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "SKIPPED: clang++ is not installed (Debian packages clang, libclang-rt-14-dev)"
  exit 77
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "SKIPPED: clang++ cannot link libFuzzer with ASan and UBSan (Debian package libclang-rt-14-dev)"
  exit 77
fi

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ CXXFLAGS="$flags" cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_FUZZ=ON -DVANTREL_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j 2 >/dev/null

scratch="$build/corpus-$target"
mkdir -p "$scratch" "$root/fuzz/corpus/$target"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# A finding exits 1 (libFuzzer's default, 77, would read as "skipped"); the
# input that shows it is written to the build folder as crash-*.
dict=()
[ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
cd "$build"
"$build/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -max_len=4096 -timeout=10 -error_exitcode=1 \
  -rss_limit_mb=2048 -print_final_stats=1 "$scratch" "$root/fuzz/corpus/$target"
