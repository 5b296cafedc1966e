#!/usr/bin/env bash
# Runs every fuzz target of a built fuzz tree for FUZZ_SECONDS each (default 600), FUZZ_JOBS at
# once (default 5), from seed corpora made from content/ and the test fixtures at run time.
# Fails when any target finds something, naming the input that does it.
#
#   bash tests/fuzz/run_fuzz.sh [build-fuzz]
#   FUZZ_TARGETS="scene picture" FUZZ_SECONDS=60 bash tests/fuzz/run_fuzz.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd)
seconds=${FUZZ_SECONDS:-600}
jobs=${FUZZ_JOBS:-5}
# Seconds on one input that count as a hang. Wall-clock time: on a busy machine a starved process
# would report hangs that replay in a second.
timeout=${FUZZ_TIMEOUT:-60}
read -r -a targets <<<"${FUZZ_TARGETS:-scene settings touch_script art_manifest picture}"
here=$root/tests/fuzz

# Each target's corpus lives in the tree and grows from run to run; the seeds are copied in again
# every run, so a change in content/ reaches the fuzzer.
seed() {
  local target=$1 dir=$build/fuzz/corpus/$1
  mkdir -p "$dir"
  case $target in
    scene)
      cp "$root"/content/scenes/*.json "$root"/content/prefabs/*.json "$dir"/
      for f in "$root"/tests/fixtures/scenes/*.json "$root"/tests/fixtures/prefabs/*.json; do
        cp "$f" "$dir/fixture_$(basename "$f")"
      done ;;
    settings)
      printf '%s\n' '{"ints": {"ServeAds": 1, "SubstractionsStyle": 0}, "floats": {"EffectsVolume": 0.7, "VoiceVolume": 0.5}}' >"$dir/all.json"
      printf '%s\n' '{"ints": {"ServeAds": 0}}' >"$dir/ints.json"
      printf '%s\n' '{"floats": {"VoiceVolume": 1}, "ints": {}}' >"$dir/floats.json"
      printf '%s' '{"ints": {"ServeAds": 1}, "flo' >"$dir/cut_short.json"
      printf '%s\n' '{}' >"$dir/empty.json" ;;
    touch_script)
      printf '# frame finger phase x y\n0 1 down 640 360\n3 1 move 700.5 360\n5 1 up 700.5 360\n' >"$dir/drag.txt"
      printf '0 2 down 10 10\n0 3 down 20 20\n1 2 move 15 10\n1 3 up 20 20\n2 2 up 15 10\n' >"$dir/two_fingers.txt"
      printf '9 1 down 1 1\n2 1 up 1 1\n\n  # late\n2 1 down 1 1\n' >"$dir/out_of_order.txt" ;;
    art_manifest)
      local i=0
      while IFS= read -r f; do cp "$f" "$dir/manifest_$i.json"; i=$((i + 1)); done \
        < <(find "$root/content" "$root/tests/fixtures" -name manifest.json | sort)
      cp "$root"/tests/fixtures/art/broken_manifest/* "$dir"/ 2>/dev/null || true ;;
    picture)
      local i=0
      while IFS= read -r f; do cp "$f" "$dir/picture_${i}_$(basename "$f")"; i=$((i + 1)); done \
        < <(find "$root/content" "$root/tests/fixtures" \( -name '*.svg' -o -name '*.png' \) | sort) ;;
  esac
}

dict_of() {
  case $1 in
    touch_script) echo "$here/touch_script.dict" ;;
    picture) echo "$here/picture.dict" ;;
    *) echo "$here/json.dict" ;;
  esac
}

run() {
  local target=$1 exe=$build/${1}_fuzz findings=$build/fuzz/findings/$1
  mkdir -p "$findings"
  local options=()
  # Full stacks for the allocations, so that the one leak of SDL_image is told from ours.
  [ "$target" = picture ] && options=(env ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=$here/lsan.supp)
  "${options[@]}" "$exe" "$build/fuzz/corpus/$target" -dict="$(dict_of "$target")" -max_total_time="$seconds" \
    -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build/fuzz/$target.log" 2>&1
}

for target in "${targets[@]}"; do
  [ -x "$build/${target}_fuzz" ] || { echo "fuzz: $build/${target}_fuzz is not built" >&2; exit 1; }
  rm -rf "$build/fuzz/findings/$target"
  seed "$target"
done

echo "fuzz: ${targets[*]} for ${seconds} s each, ${jobs} at once; logs in $build/fuzz/"
declare -A status
pending=("${targets[@]}")
running=()
declare -A pid_of
while [ ${#pending[@]} -gt 0 ] || [ ${#running[@]} -gt 0 ]; do
  while [ ${#pending[@]} -gt 0 ] && [ ${#running[@]} -lt "$jobs" ]; do
    target=${pending[0]}
    pending=("${pending[@]:1}")
    run "$target" &
    pid_of[$target]=$!
    running+=("$target")
  done
  wait -n || true
  still=()
  for target in "${running[@]}"; do
    if kill -0 "${pid_of[$target]}" 2>/dev/null; then
      still+=("$target")
    else
      wait "${pid_of[$target]}" && status[$target]=0 || status[$target]=$?
    fi
  done
  running=("${still[@]}")
done

failed=0
printf '%-14s %10s %12s %8s  %s\n' target "exec/s" executions corpus result
for target in "${targets[@]}"; do
  log=$build/fuzz/$target.log
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(find "$build/fuzz/corpus/$target" -type f | wc -l)
  found=$(find "$build/fuzz/findings/$target" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
  if [ "${status[$target]}" -ne 0 ] || [ -n "$found" ]; then
    failed=1
    printf '%-14s %10s %12s %8s  %s\n' "$target" "${rate:-?}" "${runs:-?}" "$corpus" "FOUND (exit ${status[$target]})"
  else
    printf '%-14s %10s %12s %8s  %s\n' "$target" "$rate" "$runs" "$corpus" clean
  fi
done
if [ $failed -ne 0 ]; then
  for target in "${targets[@]}"; do
    while IFS= read -r input; do
      [ -n "$input" ] || continue
      echo "fuzz: $target: $input  (replay: $build/${target}_fuzz $input)"
    done < <(find "$build/fuzz/findings/$target" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
    [ "${status[$target]}" -eq 0 ] || grep -m3 -E '^(==[0-9]+==ERROR|SUMMARY)' "$build/fuzz/$target.log" | sed "s/^/fuzz: $target: /" || true
  done
  exit 1
fi
