# Flash-and-beep clips for the sound-sync tests; sourced by make.sh (uses its FF, barcode and add).
#
# Picture: black, 160x120, 25 fps, with the frame-index barcode; the frame at every whole second
# is white above the barcode (a single-frame flash). Sound: silence with a 50 ms 1 kHz beep at
# every whole second, so every beep belongs with the flash of the same second.

# flash SECONDS -> picture filter graph
flash() {
  printf '%s,%s' "color=black:size=160x120:rate=25:duration=$1,format=yuv420p,drawbox=x=0:y=0:w=160:h=105:color=white:t=fill:enable='eq(mod(n\,25)\,0)'" \
    "$(barcode 160 120)"
}
# beeps SAMPLERATE SECONDS [SHIFT_SAMPLES] -> sound filter graph; SHIFT_SAMPLES starts the sound
# that many samples early (to take back a codec's priming delay).
beeps() {
  printf '%s' "aevalsrc='if(lt(mod(t+${3:-0}/$1\,1)\,0.05)\,0.5*sin(2*PI*1000*t)\,0)':sample_rate=$1:duration=$2"
}

"${FF[@]}" -f lavfi -i "$(flash 3)" -f lavfi -i "$(beeps 48000 3)" \
  -c:v mjpeg -q:v 5 -c:a pcm_s16le -ac 2 sync_avi_pcm48_stereo.avi
add sync_avi_pcm48_stereo.avi ok "flash and beep every second: MJPEG + PCM s16le 48 kHz stereo"

# LAME puts 1105 samples of priming before the sound and AVI cannot say so: the source starts
# that much early, so the decoded beeps land on their flashes. 20 s: long enough to see drift.
"${FF[@]}" -f lavfi -i "$(flash 20)" -f lavfi -i "$(beeps 44100 20 1105)" \
  -c:v mpeg4 -vtag XVID -q:v 4 -bf 0 -g 25 -c:a libmp3lame -b:a 64k -ac 2 -avoid_negative_ts disabled sync_avi_mp3_44k.avi
add sync_avi_mp3_44k.avi ok "flash and beep every second for 20 s: MPEG-4 + MP3 44.1 kHz stereo"

"${FF[@]}" -f lavfi -i "$(flash 4)" -f lavfi -i "$(beeps 48000 4)" \
  -af "pan=5.1|FL=c0|FR=c0|FC=c0|LFE=c0|BL=c0|BR=c0" \
  -c:v libx264 -preset medium -crf 30 -pix_fmt yuv420p -bf 0 -g 25 -c:a aac -b:a 192k sync_mov_aac51.mov
add sync_mov_aac51.mov ok "flash and beep every second: H.264 + AAC-LC 48 kHz 5.1"

# The sound track starts 2 s after the picture (an empty edit in the MOV): silence, then beeps
# at 2, 3 and 4 s with their flashes.
"${FF[@]}" -f lavfi -i "$(flash 5)" -itsoffset 2 -f lavfi -i "$(beeps 24000 3)" \
  -c:v libx264 -preset medium -crf 30 -pix_fmt yuv420p -bf 0 -g 25 -c:a pcm_s16le -ac 1 sync_mov_late_sound.mov
add sync_mov_late_sound.mov ok "flash every second, sound from 2 s on: H.264 + PCM 24 kHz mono starting 2 s late"
