#!/usr/bin/env bash
# Builds the model file fuzzer with clang in its own folder and runs it briefly over the
# example models. Usage: smoke.sh SOURCE_DIR BUILD_DIR SECONDS
set -euo pipefail
src="$1"; build="$2"; seconds="${3:-30}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  CXX=clang++ cmake -S "$src" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVRA_FUZZ=ON -DKELVRA_GUI=OFF -DKELVRA_TESTS=OFF -DKELVRA_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_modelfile -j "$(nproc)"
corpus="$build/smoke-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$src"/examples/*.kmd "$src"/fuzz/regressions/* "$corpus"/
"$build/fuzz/fuzz_modelfile" -dict="$src/fuzz/kmd.dict" -max_len=8192 -timeout=10 \
  -max_total_time="$seconds" -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
