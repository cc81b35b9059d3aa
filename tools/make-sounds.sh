#!/usr/bin/env bash
# Makes the rooms' short sounds, assets/audio/sfx/*.ogg, from sox's synthesiser: knocks, creaks,
# a bark, rustling and the like, each well under a second and a few KB. SOX_OPTS=-R keeps every
# random draw the same from run to run, so a file only changes when its recipe does.
#
#   tools/make-sounds.sh [OUT-DIR]      (needs sox with Ogg Vorbis)
set -euo pipefail
export SOX_OPTS="-R"

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../assets/audio/sfx}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=22050

part() {  # NAME SOX-SYNTH-ARGS... : one mono piece in the work folder
  local name=$1
  shift
  sox -n -r $rate -c 1 -b 16 "$tmp/$name.wav" "$@"
}
pad() {  # NAME SECONDS: silence
  sox -n -r $rate -c 1 -b 16 "$tmp/$1.wav" trim 0 "$2"
}
mixed() {  # NAME A B: two pieces sounding together
  sox -m "$tmp/$2.wav" "$tmp/$3.wav" "$tmp/$1.wav"
}
join() {  # OUT PIECES...: one after another, normalised a little under full scale
  local file=$1
  shift
  local inputs=()
  for p in "$@"; do inputs+=("$tmp/$p.wav"); done
  sox "${inputs[@]}" -C 3 "$out/$file.ogg" norm -3
}

# A knock on wood: a low thump with a short bright click, twice.
part k1 synth 0.09 sine 180 synth 0.09 pinknoise mix fade 0 0.09 0.08 lowpass 1800
pad k_gap 0.08
join knock k1 k_gap k1

# A creak: a slow rasping sweep, as a loose frame or a door makes.
part creak synth 0.45 sawtooth 140-95 tremolo 28 80 lowpass 1200 highpass 200 fade 0.05 0.45 0.12
join creak creak

# Something soft falls: a low drop with a dull noise tail.
part thud synth 0.28 sine 120-45 synth 0.28 brownnoise mix fade 0 0.28 0.24 lowpass 500
join thud thud

# Woof, woof: a falling tone with a rough edge and a nasal band.
part wa synth 0.16 square 420-230 bandpass 700 600 overdrive 8
part wb synth 0.16 sine 210-120
mixed wm wa wb
sox "$tmp/wm.wav" "$tmp/w.wav" fade 0.01 0.16 0.09
pad w_gap 0.1
join bark w w_gap w

# Rustling leaves: filtered noise in a few quick bursts.
part r synth 0.6 pinknoise tremolo 11 90 highpass 1500 lowpass 6000 fade 0.05 0.6 0.2
join rustle r

# No: two short descending soft tones, the refusal of a drop.
part n1 synth 0.09 triangle 330 fade 0 0.09 0.04
part n2 synth 0.14 triangle 247 fade 0 0.14 0.1
join nope n1 n2

# A little sparkle: three rising bell notes.
part c1 synth 0.12 sine 1319 fade 0 0.12 0.1
part c2 synth 0.12 sine 1568 fade 0 0.12 0.1
part c3 synth 0.3 sine 2093 fade 0 0.3 0.28
join chime c1 c2 c3

# Water poured or splashing.
part s synth 0.5 whitenoise lowpass 2500 tremolo 17 60 fade 0.02 0.5 0.35
join splash s

# Steam hissing from a spout.
part h synth 0.8 whitenoise highpass 3500 tremolo 5 30 fade 0.15 0.8 0.3
join hiss h

# A pop: something comes up.
part p synth 0.07 sine 300-900 fade 0 0.07 0.05
join pop p

# A squeak: a toy, or a hamster.
part q synth 0.16 sine 1500-2400 fade 0.01 0.16 0.05
join squeak q

# Meow: a nasal rise and fall.
part m1 synth 0.2 sawtooth 500-800 bandpass 1100 900 fade 0.05 0.2 0
part m2 synth 0.3 sawtooth 800-420 bandpass 1100 900 fade 0 0.3 0.2
join meow m1 m2

# A springy bounce, for cushions.
part b synth 0.35 sine 160-320 tremolo 14 40 fade 0 0.35 0.2
join boing b

# A lock's click.
part l1 synth 0.03 whitenoise highpass 2500 fade 0 0.03 0.02
pad l_gap 0.05
part l2 synth 0.04 square 1200 fade 0 0.04 0.03
join click l1 l_gap l2

# A bell rung, as at a door.
part ga synth 0.7 sine 880 fade 0 0.7 0.65
part gb synth 0.7 sine 1320 fade 0 0.5 0.45
mixed g ga gb
join ring g

# A pigeon's coo.
part o synth 0.35 sine 420-360 tremolo 9 50 fade 0.05 0.35 0.15
join coo o o

# A quick whoosh.
part f synth 0.3 pinknoise bandpass 2000 1500 tremolo 3 60 fade 0.1 0.3 0.15
join whoosh f

# Sizzle of a heater or a hot plate: crackly noise.
part z synth 0.6 whitenoise highpass 2000 tremolo 35 70 fade 0.05 0.6 0.2
join sizzle z
