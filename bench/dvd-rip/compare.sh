#!/usr/bin/env bash
# Times build/bench/dvd-rip extracting a whole title against cat copying the title's VOB file.
#
# Input, made here on first use: a 90-second 720x480 29.97 fps MPEG-2 + MP2 clip (8000 kbit/s
# video) authored with dvdauthor as one title with three chapters (one title set, 76.5 MB of VOB
# data).
#
# After two warm-up runs of each (page cache warm), the two run in turn (dvd-rip, cat, dvd-rip,
# ...) ROUNDS times as whole processes, each writing a file in the same folder. Printed: the
# median and fastest wall time of each, the ratio of the medians and the median of the pair-by-pair
# ratios, the load average before and after, and whether the two outputs are identical.
#
#   bench/dvd-rip/compare.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

build=$(realpath "${1:-build}")
rounds=${2:-25}
rip="$build/bench/dvd-rip"
work="$build/bench/dvd-rip.data"
mkdir -p "$work"
cd "$work"

if [ ! -s bigdisc/VIDEO_TS/VTS_01_1.VOB ]; then
  rm -rf bigdisc
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=720x480:rate=30000/1001 \
    -f lavfi -i sine=frequency=440 -t 90 -target ntsc-dvd -b:v 8000k -ac 2 big.mpg
  echo '<dvdauthor dest="bigdisc"><vmgm/><titleset><titles><pgc><vob file="big.mpg" chapters="0,0:30,1:00"/></pgc></titles></titleset></dvdauthor>' >big.xml
  VIDEO_FORMAT=NTSC dvdauthor -x big.xml >author.log 2>&1
fi

seconds() { # seconds COMMAND...: the wall time of the command, in seconds
  local t0 t1
  t0=$(date +%s%N)
  "$@"
  t1=$(date +%s%N)
  echo "$(((t1 - t0) / 1000))e-6"
}
run_rip() { "$rip" bigdisc 1 rip.mpg >/dev/null; }
run_cat() { cat bigdisc/VIDEO_TS/VTS_01_1.VOB >cat.mpg; }

for _ in 1 2; do
  run_rip
  run_cat
done
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >times.txt
for ((i = 0; i < rounds; i++)); do
  echo "$(seconds run_rip) $(seconds run_cat)" >>times.txt
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

awk -v before="$load_before" -v after="$load_after" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { r[NR] = $1 + 0; c[NR] = $2 + 0; q[NR] = r[NR] / c[NR] }
  END {
    mr = median(r, NR); mc = median(c, NR); mq = median(q, NR)
    minr = r[1]; minc = c[1]
    printf "dvd-rip  median %.3f s  fastest %.3f s\n", mr, minr
    printf "cat      median %.3f s  fastest %.3f s\n", mc, minc
    printf "ratio of the medians %.2f, median of the paired ratios %.2f (%d pairs)\n", mr / mc, mq, NR
    printf "load average before %s, after %s\n", before, after
  }' times.txt
if cmp -s rip.mpg cat.mpg; then echo "outputs identical"; else echo "outputs differ"; fi
