#!/usr/bin/env bash
# Posts one file of SIZE_MB (default 400) megabytes to the loopback test server,
# as a multipart form, with the HTTP client (16,384-byte proceed steps) and with
# the curl command (-F), REPEATS times each (default 15), alternating, and prints
# for both the median wall time, throughput and CPU seconds per GB, and the
# client's peak memory. Targets: at least 95 % of curl's throughput on the
# median, under 32 MB peak memory.
#
#   bench/http/upload_vs_curl.sh <build-dir> [repeats]
#
# NOTE: a single upload of 100 MB over loopback takes about 50 ms, so the best
# of a few swung by a third between runs; a larger body and the median of
# alternating runs keep the ratio within a few per cent. The CPU seconds show
# the work of each side apart from the load of the machine.
set -euo pipefail
build=${1:?usage: $0 <build-dir> [repeats]}
repeats=${2:-15}
size_mb=${SIZE_MB:-400}
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null || true; kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

head -c $((size_mb * 1048576)) /dev/urandom > "$work/upload.bin"
mkfifo "$work/stdin"
"$build/tools/http-testserver/http-testserver" < "$work/stdin" > "$work/port" &
server_pid=$!
exec 3> "$work/stdin"
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
url="http://127.0.0.1:$(head -1 "$work/port")/upload"

# One line per upload: "<side> <wall seconds> <cpu seconds> <peak KiB>".
TIMEFORMAT='%R %U %S'
for _ in $(seq "$repeats"); do
  line=$("$build/bench/http/bench_http_upload" "$url" "$work/upload.bin" 1)
  sed -E 's/.*seconds=([0-9.]+).*cpu_seconds=([0-9.]+).*peak_kib=([0-9]+).*/client \1 \2 \3/' <<<"$line"
  # No "Expect: 100-continue" pause: the client does not wait for one either.
  times=$({ time curl -s -o /dev/null --noproxy '*' -H 'Expect:' -F "file=@$work/upload.bin" "$url"; } 2>&1)
  awk '{ printf "curl %s %.3f 0\n", $1, $2 + $3 }' <<<"$times"
done > "$work/runs"

uptime
awk -v mb="$size_mb" '
  function median(list, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
  }
  { n[$1]++; wall[$1, n[$1]] = $2; cpu[$1, n[$1]] = $3; if ($4 > peak) peak = $4 }
  END {
    gb = mb / 1024
    for (side in n) {
      delete w; delete c
      for (i = 1; i <= n[side]; i++) { w[i] = wall[side, i]; c[i] = cpu[side, i] }
      mw[side] = median(w, n[side]); mc[side] = median(c, n[side])
      lo = w[1]; hi = w[n[side]]
      printf "%-7s median %.3f s (%.3f..%.3f)  %.1f MiB/s  cpu %.2f s per GB\n", side ":", mw[side], lo, hi, mb / mw[side], mc[side] / gb
    }
    ratio = mw["curl"] / mw["client"] * 100
    printf "client peak memory %.1f MiB (target < 32 MiB)\n", peak / 1024
    printf "client throughput = %.1f %% of curl on the median (target >= 95 %%)\n", ratio
    exit !(ratio >= 95 && peak < 32 * 1024)
  }' "$work/runs"
