#!/usr/bin/env bash
# Makes the background music, assets/audio/music.ogg: a gentle 12-bar tune in F major at
# 100 bpm (28.8 s), plucked melody and bell arpeggio over soft pads and a triangle bass.
# Every note is cut to its slot and the effects run over two passes of the tune, keeping the
# second, so the reverb tail of the end is already in the start: the file loops without a seam.
# SOX_OPTS=-R keeps every random draw (pluck noise, dither, stream serial) the same from run to
# run, so the file only changes when the tune does.
#
#   tools/make-music.sh [OUT.ogg]      (needs sox with Ogg Vorbis)
set -euo pipefail
export SOX_OPTS="-R"

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../assets/audio/music.ogg}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=48000
eighth=14400  # samples: an eighth note at 100 bpm (0.3 s), so every slot is sample-exact

# One progression, three times: F Dm Bb C, ending on the C that leads back to the top.
chords=(F Dm Bb C F Dm Bb C F Dm Bb C)
declare -A pad=([F]="F3 A3 C4" [Dm]="D3 F3 A3" [Bb]="Bb2 D3 F3" [C]="C3 E3 G3")
declare -A bass=([F]="F2 C2" [Dm]="D2 A1" [Bb]="Bb1 F2" [C]="C2 G1")
declare -A arp=([F]="F4 C5 A4 C5 F5 C5 A4 C5" [Dm]="D4 A4 F4 A4 D5 A4 F4 A4"
                [Bb]="Bb3 F4 D4 F4 Bb4 F4 D4 F4" [C]="C4 G4 E4 G4 C5 G4 E4 G4")

# Melody: NOTE:EIGHTHS, r for a rest; eight eighths to a bar.
melody=(
  A4:2 C5:2 F5:3 E5:1      D5:3 C5:1 A4:2 F4:2      D5:2 F5:2 D5:2 Bb4:2     C5:3 D5:1 E5:2 G4:2
  A4:2 C5:2 A5:3 G5:1      F5:2 E5:1 D5:1 A4:4      Bb4:2 D5:2 F5:2 G5:2     E5:3 D5:1 C5:4
  F5:2 E5:1 F5:1 C5:2 A4:2 D5:2 F5:2 A5:4          G5:2 F5:1 D5:1 Bb4:2 D5:2 C5:4 E5:2 r:2
)

synth() {  # OUT SAMPLES CHANNELS SYNTH-ARGS... -- EFFECTS...
  local file=$1 samples=$2 channels=$3
  shift 3
  local args=()
  while [[ $# -gt 0 && $1 != -- ]]; do args+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  # One tone per input channel, mixed down by the remix in the effects.
  sox -r $rate -c "$channels" -n -c 1 -b 16 "$file" synth "${samples}s" "${args[@]}" "$@" gain -4 trim 0 "${samples}s"
}

rest() { sox -n -r $rate -c 1 -b 16 "$1" trim 0 "${2}s"; }

join() {  # OUT FILES...
  local out=$1
  shift
  sox "$@" "$out"
}

# Melody: a pluck with a little triangle under it for body.
files=()
for i in "${!melody[@]}"; do
  n=${melody[$i]%%:*} len=$(( ${melody[$i]##*:} * eighth )) f=$tmp/m$i.wav
  if [[ $n == r ]]; then rest "$f" $len
  else synth "$f" $len 2 pluck "$n" triangle "$n" -- remix 1v0.8,2v0.25 lowpass 3200 fade q 0.004 "${len}s" 0.04
  fi
  files+=("$f")
done
join "$tmp/melody.wav" "${files[@]}"

# Pads, bass and arpeggio follow the chords, one bar at a time.
padFiles=() bassFiles=() arpFiles=()
for i in "${!chords[@]}"; do
  c=${chords[$i]} bar=$(( 8 * eighth )) half=$(( 4 * eighth ))
  read -r p1 p2 p3 <<<"${pad[$c]}"
  synth "$tmp/p$i.wav" $bar 3 sine "$p1" sine "$p2" sine "$p3" -- \
    remix 1v0.33,2v0.33,3v0.33 fade h 0.35 "${bar}s" 0.45
  padFiles+=("$tmp/p$i.wav")

  j=0
  for n in ${bass[$c]}; do
    synth "$tmp/b$i-$j.wav" $half 1 triangle "$n" -- remix 1 lowpass 900 fade q 0.01 "${half}s" 0.5
    bassFiles+=("$tmp/b$i-$j.wav")
    j=$((j + 1))
  done

  j=0
  for n in ${arp[$c]}; do
    synth "$tmp/a$i-$j.wav" $eighth 1 sine "$n" -- remix 1 fade l 0.003 "${eighth}s" 0.27
    arpFiles+=("$tmp/a$i-$j.wav")
    j=$((j + 1))
  done
done
join "$tmp/pad.wav" "${padFiles[@]}"
join "$tmp/bass.wav" "${bassFiles[@]}"
join "$tmp/arp.wav" "${arpFiles[@]}"

sox -m -v 0.6 "$tmp/melody.wav" -v 0.35 "$tmp/pad.wav" -v 0.3 "$tmp/bass.wav" -v 0.16 "$tmp/arp.wav" \
  "$tmp/mix.wav"
length=$(soxi -s "$tmp/mix.wav")

# Two passes through the room reverb; the second one is the loop.
sox "$tmp/mix.wav" "$tmp/mix.wav" "$tmp/twice.wav"
sox "$tmp/twice.wav" "$tmp/loop.wav" gain -6 reverb 40 50 70 trim "${length}s" gain -n -3

mkdir -p "$(dirname "$out")"
sox "$tmp/loop.wav" -C 2 "$out"
echo "$out: $(soxi -d "$out"), $(( $(stat -c %s "$out") / 1024 )) KB"
