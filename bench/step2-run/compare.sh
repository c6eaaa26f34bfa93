#!/usr/bin/env bash
# Times build/bench/step2-run against the ffmpeg program on the same jobs and
# compares what they write.
#
# Inputs, made here on first use: two 120-second 720x480 29.97 fps MPEG-2 +
# AC-3 program streams of the same picture, one with I and P pictures only
# ("ippp", as the ffmpeg DVD target writes by default) and one with the
# structure of a real DVD ("ibbp": two B pictures between references, a
# key picture every 15).
#
# Jobs: the "Film, Better Picture" row of the quality-scale phones and the
# six rows of the 9300/9500 (bitrate, 272x320, 272x200 or 264x200), each with
# 10 fps, mpeg4, -hq, MP3 at 16000 Hz mono, as the encoding job sends them.
#
# For each input and job the two programs run in turn (ours, ffmpeg, ours,
# ...) ROUNDS times as whole processes, timed by /usr/bin/time. Printed per
# job: the medians of the pair-by-pair ratios ours/ffmpeg of wall time, CPU
# time (user + system) and peak memory; the frame counts of both outputs; and
# the PSNR of each output against a lossless (FFV1) encode of the same frames,
# made by the same program with the same crop, scale and rate. The two
# programs pick frames for the lower rate differently (ffmpeg's pictures are
# about a tenth of a second earlier), so each is measured against its own.
#
#   bench/step2-run/compare.sh [BUILD_DIR] [ROUNDS] [INPUT|JOB ...]
#
# INPUT is "ippp" or "ibbp", JOB a row name below; none given: all of them.
set -euo pipefail

build=$(realpath "${1:-build}")
rounds=${2:-5}
shift $(($# < 2 ? $# : 2))
runner="$build/bench/step2-run"
work="$build/bench/step2-run.data"
mkdir -p "$work"

# name | -s | rate option and value | crop top/bottom | crop left/right | MP3 kbit/s
jobs=(
  "film-picture|308x276|-qscale 5|50|50|16"
  "9500-picture-film|272x320|-b 200|60|0|32"
  "9500-picture-dvd|272x200|-b 200|0|0|32"
  "9500-picture-other|264x200|-b 200|0|0|32"
  "9500-sound-film|272x320|-b 150|60|0|48"
  "9500-sound-dvd|272x200|-b 150|0|0|48"
  "9500-sound-other|264x200|-b 150|0|0|48"
)
inputs=(ippp ibbp)

wanted() { # wanted NAME: true when NAME was asked for, or nothing was
  local kind=$1 name=$2 arg any=0
  for arg in "${selection[@]}"; do
    case $kind in
      input) [[ $arg == ippp || $arg == ibbp ]] || continue ;;
      job) [[ $arg != ippp && $arg != ibbp ]] || continue ;;
    esac
    any=1
    [[ $arg == "$name" ]] && return 0
  done
  ((any == 0))
}
selection=("$@")

make_input() { # make_input NAME: the input file's path, made when missing
  local file="$work/film-$1-120s.mpg" structure=()
  [[ $1 == ibbp ]] && structure=(-bf 2 -g 15)
  if [ ! -s "$file" ]; then
    ffmpeg -nostdin -v error -y \
      -f lavfi -i testsrc2=d=120:s=720x480:r=30000/1001 \
      -f lavfi -i sine=f=440:d=120:sample_rate=48000 -ac 2 \
      -target ntsc-dvd "${structure[@]}" "$file.part.mpg"
    mv "$file.part.mpg" "$file"
  fi
  echo "$file"
}

measure() { # measure FILE COMMAND...: appends "wall cpu peak_kib" to FILE
  local out=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || {
    echo "failed: $*" >&2
    exit 1
  }
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time.txt" >>"$out"
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
frames() {
  ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$1"
}
psnr() { # psnr FILE REFERENCE: the average PSNR over all frames, frame by frame
  ffmpeg -nostdin -hide_banner -i "$1" -i "$2" \
    -lavfi "[0:v]setpts=N/10/TB[a];[1:v]setpts=N/10/TB[b];[a][b]psnr" -f null - 2>&1 |
    sed -n 's/.*PSNR .*average:\([0-9.inf]*\).*/\1/p' | tail -1 | awk '{printf "%.2f", $1}'
}

# ours_job CODEC OUTPUT / theirs_job CODEC OUTPUT: the current job's command
# line, in cmd.
ours_job() {
  cmd=("$runner" -hq -i "$input" -vcodec "$1" "$rate_opt" "$rate_value" -r 10 -s "$size")
  ((cropv > 0)) && cmd+=(-croptop "$cropv" -cropbottom "$cropv")
  ((croph > 0)) && cmd+=(-cropleft "$croph" -cropright "$croph")
  cmd+=(-acodec mp3 -ab "$abit" -ar 16000 -ac 1 -y "$2")
}
# The same job for the ffmpeg program: crop and scale (bicubic), rate,
# quantizer or bitrate, macroblock decision and motion-estimation
# comparisons, four motion vectors.
theirs_job() {
  local filter="crop=in_w-$((2 * croph)):in_h-$((2 * cropv)):$croph:$cropv,scale=$w:$h" video_rate
  if [[ $rate_opt == -qscale ]]; then video_rate=(-q:v "$rate_value"); else video_rate=(-b:v "${rate_value}k"); fi
  cmd=(ffmpeg -nostdin -v error -y -i "$input" -vf "$filter" -r 10
    -c:v "$1" "${video_rate[@]}" -mbd rd -cmp satd -subcmp satd -mbcmp satd -flags +mv4
    -c:a libmp3lame -b:a "${abit}k" -ar 16000 -ac 1 "$2")
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "$(ffmpeg -version | head -1 | cut -d' ' -f1-3)"
echo "load at start:$(uptime | sed 's/.*load average://')"
echo "rounds: $rounds, paired (ours, ffmpeg, ours, ...); figures are medians of the pair-by-pair ratios"
printf '%-5s %-19s %6s %6s %6s  %11s  %13s  %s\n' input job wall cpu peak frames "psnr dB" "ours: wall cpu peak"
for input_name in "${inputs[@]}"; do
  wanted input "$input_name" || continue
  input=$(make_input "$input_name")
  for job in "${jobs[@]}"; do
    IFS='|' read -r name size rate cropv croph abit <<<"$job"
    wanted job "$name" || continue
    read -r rate_opt rate_value <<<"$rate"
    w=${size%[xX]*} h=${size#*[xX]}

    ours_job mpeg4 "$work/ours.avi"
    ours=("${cmd[@]}")
    theirs_job mpeg4 "$work/ffmpeg.avi"
    theirs=("${cmd[@]}")

    : >"$work/ours.txt"
    : >"$work/theirs.txt"
    for ((i = 1; i <= rounds; i++)); do
      measure "$work/ours.txt" "${ours[@]}"
      measure "$work/theirs.txt" "${theirs[@]}"
    done
    ratios=$(paste -d' ' "$work/ours.txt" "$work/theirs.txt" |
      awk '{printf "%f %f %f\n", $1 / $4, $2 / $5, $3 / $6}')
    rw=$(cut -d' ' -f1 <<<"$ratios" | median)
    rc=$(cut -d' ' -f2 <<<"$ratios" | median)
    rm_=$(cut -d' ' -f3 <<<"$ratios" | median)
    ow=$(cut -d' ' -f1 "$work/ours.txt" | median)
    oc=$(cut -d' ' -f2 "$work/ours.txt" | median)
    om=$(cut -d' ' -f3 "$work/ours.txt" | median)

    # The lossless references: the same jobs with the FFV1 encoder.
    ours_job ffv1 "$work/ours-ffv1.avi"
    "${cmd[@]}" >/dev/null 2>&1
    theirs_job ffv1 "$work/ffmpeg-ffv1.avi"
    "${cmd[@]}"
    printf '%-5s %-19s %6.2f %6.2f %6.2f  %5s/%-5s  %6s/%-6s  %.2f s %.2f s %d KiB\n' \
      "$input_name" "$name" "$rw" "$rc" "$rm_" "$(frames "$work/ours.avi")" "$(frames "$work/ffmpeg.avi")" \
      "$(psnr "$work/ours.avi" "$work/ours-ffv1.avi")" "$(psnr "$work/ffmpeg.avi" "$work/ffmpeg-ffv1.avi")" \
      "$ow" "$oc" "$om"
  done
done
echo "load at end:$(uptime | sed 's/.*load average://')"
