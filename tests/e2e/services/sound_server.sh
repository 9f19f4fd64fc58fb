# A private PulseAudio server for the test run (sourced by with_services.sh,
# whose service_fail it uses).
#
# start_sound_server DIR starts a server whose home, runtime and state
# folders, log and socket all lie in DIR, with no modules but two null sinks
# (44100 Hz, mono, 16-bit: the programs' own format, so that nothing is
# converted) and its native protocol on DIR/native. A test that records the
# sound plays to vx_null (PULSE_SINK) and records it from its monitor,
# vx_null.monitor; the sink never takes back what it has played (no
# rewinds), which would leave the recording short of a stream's first
# milliseconds. The default sink, vx_unrecorded, takes the sound of every
# other program, so that a test run's programs beside each other are not
# heard in the recording. It leaves the server's process number in
# sound_server_pid, and on failure says why on standard error and returns 1.

sound_server_fail() {
  service_fail "the sound server (pulseaudio)" "$1" \
    "$sound_server_dir/pulseaudio.out" "$sound_server_dir/log"
}

start_sound_server() {
  sound_server_dir=$1
  local dir=$1
  command -v pulseaudio >/dev/null ||
    { sound_server_fail "pulseaudio is not installed (Debian package pulseaudio)"; return 1; }
  command -v pactl >/dev/null ||
    { sound_server_fail "pactl is not installed (Debian package pulseaudio-utils)"; return 1; }

  mkdir -p "$dir"/{home,runtime,state}
  chmod 0700 "$dir/runtime" "$dir/state"
  cat >"$dir/server.pa" <<EOF
load-module module-null-sink sink_name=vx_null rate=44100 channels=1 format=s16le norewinds=1
load-module module-null-sink sink_name=vx_unrecorded rate=44100 channels=1 format=s16le norewinds=1
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
set-default-sink vx_unrecorded
EOF

  # Nothing of a user's own sound server is used or touched: no session
  # bus, no home, no runtime folder but these. As root it runs as root (a
  # system-wide server would want a pulse user and a fixed socket). It ends
  # with the script that started it, even when that one is killed outright.
  env -i PATH="$PATH" LANG=C HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
    PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-bus" \
    setpriv --pdeathsig TERM \
    pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --realtime=no --high-priority=no --no-cpu-limit=yes \
    --log-target="file:$dir/log" \
    >"$dir/pulseaudio.out" 2>&1 </dev/null &
  sound_server_pid=$!

  local tries=0
  until PULSE_SERVER="unix:$dir/native" PULSE_COOKIE="$dir/cookie" \
    pactl list short sinks 2>/dev/null | grep -q '^[0-9]*[[:space:]]vx_null[[:space:]]'; do
    kill -0 "$sound_server_pid" 2>/dev/null || { sound_server_fail "it ended at once"; return 1; }
    # A module that fails to load leaves it running without it.
    ! grep -q 'Failed to load module' "$dir/log" 2>/dev/null ||
      { sound_server_fail "a module of its set-up failed to load"; return 1; }
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { sound_server_fail "no null sink on $dir/native after 20 s"; return 1; }
    sleep 0.1
  done
}
