#!/usr/bin/env bash
# Times build/bench/step2-run against the ffmpeg program on the same job:
# a generated 120-second 720x480 MPEG-2 + AC-3 program stream, converted with
# the "Film, Better Picture" settings of the quality-scale phones (crop 50 on
# every edge, 308x276, 10 fps, MPEG-4 quality 5, -hq, MP3 16 kbit/s, 16000 Hz,
# mono). Runs both in turn ROUNDS times (default 5) and prints the medians of
# wall time and peak memory, and their ratios.
#
#   bench/step2-run/compare.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

build=$(realpath "${1:-build}")
rounds=${2:-5}
runner="$build/bench/step2-run"
work="$build/bench/step2-run.data"
mkdir -p "$work"
input="$work/film-120s.mpg"

if [ ! -s "$input" ]; then
  ffmpeg -nostdin -v error -y \
    -f lavfi -i testsrc2=d=120:s=720x480:r=30000/1001 \
    -f lavfi -i sine=f=440:d=120:sample_rate=48000 -ac 2 \
    -target ntsc-dvd "$input"
fi

ours=("$runner" -hq -i "$input" -vcodec mpeg4 -qscale 5 -r 10 -s 308x276
      -croptop 50 -cropbottom 50 -cropleft 50 -cropright 50
      -acodec mp3 -ab 16 -ar 16000 -ac 1 -y "$work/step2.avi")
# The same job for the ffmpeg program: the same crop and scale (bicubic), rate,
# quantizer, macroblock decision and motion-estimation comparisons.
theirs=(ffmpeg -nostdin -v error -y -i "$input"
        -vf crop=620:380:50:50,scale=308:276 -r 10
        -c:v mpeg4 -q:v 5 -mbd rd -cmp satd -subcmp satd -mbcmp satd -flags +mv4
        -c:a libmp3lame -b:a 16k -ar 16000 -ac 1 "$work/ffmpeg.avi")

measure() { # prints "wall_seconds max_rss_kb"
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1
  cat "$work/time.txt"
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

: >"$work/ours.txt"
: >"$work/theirs.txt"
for ((i = 1; i <= rounds; i++)); do
  measure "${ours[@]}" >>"$work/ours.txt"
  measure "${theirs[@]}" >>"$work/theirs.txt"
done

ow=$(cut -d' ' -f1 "$work/ours.txt" | median)
om=$(cut -d' ' -f2 "$work/ours.txt" | median)
tw=$(cut -d' ' -f1 "$work/theirs.txt" | median)
tm=$(cut -d' ' -f2 "$work/theirs.txt" | median)
echo "rounds: $rounds on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "step2-run: wall ${ow} s, max RSS ${om} KiB"
echo "ffmpeg:    wall ${tw} s, max RSS ${tm} KiB"
awk -v a="$ow" -v b="$tw" -v c="$om" -v d="$tm" \
  'BEGIN {printf "ratio: wall %.2f, memory %.2f\n", a / b, c / d}'
