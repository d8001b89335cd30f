#!/usr/bin/env bash
# Runs the terminal back end's benchmarks: usage: bench/run-terminal-bench.sh [BUILD_DIR]
# (default build). Idle seconds for torvane-keys: IDLE_SECONDS (default 10).
set -euo pipefail
build=${1:-build}
"$build/bench/terminal_bench" --benchmark_counters_tabular=true
"$build/bench/torvane-keys-idle-bench" "$build/torvane-keys" "${IDLE_SECONDS:-10}"
