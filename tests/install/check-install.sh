#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under a prefix of its own and checks what a user and a packager get.
# Usage: check-install.sh BUILD_DIR CMAKE CPACK (everything the install needs already built).
set -euo pipefail
build=$(realpath "$1")
cmake=$2
cpack=$3
work=$(mktemp -d)
started=()
cleanup() {
  # Latest first: the viewer before the strace that started it.
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Waits up to two minutes for a condition (a busy machine starts programs slowly).
wait_for() {
  for _ in $(seq 1200); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A prefix no default would give: nothing installed may depend on where it lands.
prefix=/opt/lumora-install-test
DESTDIR=$work/root "$cmake" --install "$build" --prefix "$prefix" >/dev/null
root=$work/root$prefix

# --- Layout: the programs beside their Media folder, the launchers and tools on the PATH, nothing else there ---
for program in Orvela Vantor; do
  [ -x "$root/lib/lumora/programs/$program/$program" ] || fail "$program is not in lib/lumora/programs/$program"
done
for picture in GRANITE.BMP LUMRA.BMP; do
  [ -s "$root/lib/lumora/Media/$picture" ] || fail "lib/lumora/Media/$picture missing"
done
expected_bin="movra-console orvela pixora-decode pixora-effect vantor"
actual_bin=$(ls "$root/bin" | tr '\n' ' ' | sed 's/ $//')
[ "$actual_bin" = "$expected_bin" ] || fail "bin holds '$actual_bin', expected '$expected_bin' (no benches or tests)"
for launcher in orvela vantor; do
  link=$(readlink "$root/bin/$launcher" || true)
  case "$link" in
    ../lib/lumora/programs/*) ;;
    *) fail "bin/$launcher is not a relative link into lib/lumora/programs (it is '$link')" ;;
  esac
done
# Qt and FFmpeg come from the system and the project's libraries are static: no RUNPATH, least of all into the build.
for elf in "$root"/lib/lumora/programs/*/* "$root"/bin/pixora-decode "$root"/bin/pixora-effect "$root"/bin/movra-console; do
  if readelf -d "$elf" | grep -E 'RPATH|RUNPATH'; then fail "$elf carries a run path"; fi
done

# --- The programs, started offscreen from their launchers, find their pictures ---
# The viewer reads its background picture as it starts: the trace shows it opened through the program's own folder.
strace -f -qq --successful-only -e trace=openat -o "$work/orvela.trace" "$root/bin/orvela" >"$work/orvela.out" 2>&1 &
started+=($!)
granite_opened() { grep -q "programs/Orvela/../../Media/GRANITE.BMP\"" "$work/orvela.trace" 2>/dev/null; }
if ! wait_for granite_opened; then
  fail "orvela started from its launcher did not open lib/lumora/Media/GRANITE.BMP"
  cat "$work/orvela.out" >&2
fi
orvela_pid=$(head -n 1 "$work/orvela.trace" | cut -d ' ' -f 1)
kill -0 "$orvela_pid" 2>/dev/null || fail "orvela did not keep running"
started+=("$orvela_pid")

# The player reads its logo only when the About window opens, which needs a user; it takes its folder from the
# running executable (/proc/self/exe, as the viewer above), so the check is that the program started from the link
# sees its logo at "../../Media" from there.
"$root/bin/vantor" >"$work/vantor.out" 2>&1 &
vantor_pid=$!
started+=("$vantor_pid")
vantor_running() { [ "$(realpath "/proc/$vantor_pid/exe" 2>/dev/null)" = "$root/lib/lumora/programs/Vantor/Vantor" ]; }
if wait_for vantor_running; then
  [ -s "$(dirname "$(realpath "/proc/$vantor_pid/exe")")/../../Media/LUMRA.BMP" ] ||
    fail "vantor does not see its logo at ../../Media/LUMRA.BMP from its folder"
  kill -0 "$vantor_pid" 2>/dev/null || fail "vantor did not keep running"
else
  fail "vantor did not start from its launcher"
  cat "$work/vantor.out" >&2
fi

# --- Menu entries: valid files, each naming its launcher and an installed icon ---
desktop_files=("$root"/share/applications/*.desktop)
[ "${#desktop_files[@]}" -eq 2 ] || fail "expected two desktop entries, found ${#desktop_files[@]}"
desktop-file-validate "${desktop_files[@]}" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/share/metainfo/*.metainfo.xml >"$work/appstream.out" ||
  { fail "appstreamcli validate"; cat "$work/appstream.out" >&2; }
for entry in "${desktop_files[@]}"; do
  exec_name=$(sed -n 's/^Exec=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -L "$root/bin/$exec_name" ] || fail "$entry starts '$exec_name', which is no launcher in bin"
  [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry: no scalable icon $icon"
  for size in 16 24 32 48 64 128 256; do
    file "$root/share/icons/hicolor/${size}x${size}/apps/$icon.png" | grep -q "PNG image data, $size x $size" ||
      fail "$entry: no ${size}x${size} PNG icon $icon"
  done
  [ -f "$root/share/metainfo/$(basename "$entry" .desktop).metainfo.xml" ] || fail "$entry has no metainfo"
done

# --- The Debian package: named lumora, dependencies computed, the same layout under /usr ---
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.out" 2>&1 || { fail "cpack"; cat "$work/cpack.out" >&2; }
debs=("$work"/package/lumora_*.deb)
if [ -f "${debs[0]}" ]; then
  deb=${debs[0]}
  dpkg-deb -c "$deb" | tee "$work/contents"
  [ "$(dpkg-deb -f "$deb" Package)" = lumora ] || fail "package is not named lumora"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for library in libqt6widgets6 libavcodec libc6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library (dpkg-shlibdeps)"
  done
  for path in ./usr/lib/lumora/programs/Orvela/Orvela ./usr/lib/lumora/programs/Vantor/Vantor \
    ./usr/lib/lumora/Media/GRANITE.BMP ./usr/lib/lumora/Media/LUMRA.BMP \
    "./usr/bin/orvela -> ../lib/lumora/programs/Orvela/Orvela" "./usr/bin/vantor -> ../lib/lumora/programs/Vantor/Vantor" \
    ./usr/bin/pixora-decode ./usr/share/applications/org.lumora.Orvela.desktop \
    ./usr/share/metainfo/org.lumora.Vantor.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/org.lumora.Vantor.svg \
    ./usr/share/doc/lumora/copyright; do
    grep -qF " $path" "$work/contents" || fail "package lacks $path"
  done
  ! grep -E -e '-bench|_tests?$' "$work/contents" || fail "package carries benches or tests"
else
  fail "no lumora_*.deb built"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "install checks passed"
