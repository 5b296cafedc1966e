#!/usr/bin/env bash
# Runs pennypen-soak as PROCS processes side by side, each touring its share of the scenes, and
# sums what they did. Usage: run_soak.sh SOAK_BINARY EVENTS PROCS SEED OUT_DIR [SOAK_OPTION...]
set -u
bin=$1 events=$2 procs=$3 seed=$4 out=$5
shift 5
mkdir -p "$out"
per=$(( (events + procs - 1) / procs ))
start=$(date +%s%N)
pids=()
for ((k = 0; k < procs; k++)); do
  "$bin" --seed $((seed + k)) --events "$per" --shard "$k/$procs" --replay-dir "$out" "$@" >"$out/soak-$k.log" 2>&1 &
  pids+=($!)
done
failed=0
for ((k = 0; k < procs; k++)); do
  if ! wait "${pids[$k]}"; then
    failed=1
    echo "soak: process $k (seed $((seed + k)), shard $k/$procs) FAILED; its log, $out/soak-$k.log, ends:"
    tail -n 70 "$out/soak-$k.log"
  fi
done
wall=$(( ($(date +%s%N) - start) / 1000000000 ))
grep -h "^soak: seed" "$out"/soak-*.log
grep -h "^soak: seed" "$out"/soak-*.log |
  awk -v wall="$wall" '{ for (i = 1; i <= NF; i++) { if ($(i+1) == "events,") e += $i; if ($(i+1) == "frames,") f += $i } }
       END { printf "soak: in all %d events, %d frames, %.0f s wall\n", e, f, wall }'
if ((failed)); then echo "soak: FAILED"; exit 1; fi
echo "soak: passed"
