# A private CUPS scheduler for the test run (sourced by with_services.sh,
# whose service_fail it uses).
#
# start_print_scheduler DIR sets up a scheduler whose configuration, state,
# spool, logs and socket all lie in DIR, listening on DIR/cups.sock only (no
# network port), with one printer, vx-printer, its default destination, whose
# device keeps each job's data in DIR/jobs/job-N. It leaves the scheduler's
# process number in print_scheduler_pid, and on failure says why on standard
# error and returns 1.

print_scheduler_fail() {
  service_fail "the print scheduler (cupsd)" "$1" \
    "$print_scheduler_dir/cupsd.out" "$print_scheduler_dir/log/error_log"
}

start_print_scheduler() {
  print_scheduler_dir=$1
  local dir=$1 here user group
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  local cupsd lpadmin
  cupsd=$(PATH=$PATH:/usr/sbin; command -v cupsd) ||
    { print_scheduler_fail "cupsd is not installed (Debian package cups-daemon)"; return 1; }
  lpadmin=$(PATH=$PATH:/usr/sbin; command -v lpadmin) ||
    { print_scheduler_fail "lpadmin is not installed (Debian package cups-client)"; return 1; }

  mkdir -p "$dir"/{etc,state,cache,spool/tmp,log,serverbin/backend,jobs,client}
  # The scheduler's helpers from the system; the one backend is our own. A
  # backend that only its owner may run is run as that owner.
  ln -s /usr/lib/cups/daemon "$dir/serverbin/daemon"
  ln -s /usr/lib/cups/notifier "$dir/serverbin/notifier"
  mkdir "$dir/serverbin/filter"
  install -m 0700 "$here/capture-backend" "$dir/serverbin/backend/vxcapture"

  # As root the scheduler runs as lp, as an installed one does; otherwise as
  # whoever runs the tests.
  local system_group=""
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp system_group="SystemGroup root"
  else
    user=$(id -un) group=$(id -gn)
  fi
  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
ServerBin $dir/serverbin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
User $user
Group $group
$system_group
PeerCred on
EOF
  # Reached through its socket only; whoever can reach it may do anything.
  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
WebInterface No
LogLevel info
DefaultPolicy open
<Policy open>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

  # It ends with the script that started it (a parent death signal), even
  # when that one is killed outright.
  env -i PATH="$PATH" LANG=C setpriv --pdeathsig TERM \
    "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >"$dir/cupsd.out" 2>&1 </dev/null &
  print_scheduler_pid=$!

  local tries=0
  until [ "$(CUPS_SERVER=$dir/cups.sock lpstat -r 2>/dev/null)" = "scheduler is running" ]; do
    if ! kill -0 "$print_scheduler_pid" 2>/dev/null; then
      # Its own check of the configuration says what it found wrong.
      print_scheduler_fail "it ended at once; $("$cupsd" -t -c "$dir/etc/cupsd.conf" \
        -s "$dir/etc/cups-files.conf" 2>&1 | tr '\n' ' ')"
      return 1
    fi
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { print_scheduler_fail "no answer on $dir/cups.sock after 20 s"; return 1; }
    sleep 0.1
  done
  local out
  if ! out=$(CUPS_SERVER=$dir/cups.sock CUPS_SERVERROOT=$dir/client "$lpadmin" \
    -p vx-printer -E -v "vxcapture:$dir/jobs" 2>&1) ||
    ! out=$(CUPS_SERVER=$dir/cups.sock CUPS_SERVERROOT=$dir/client "$lpadmin" \
      -d vx-printer 2>&1); then
    print_scheduler_fail "the test printer cannot be set up: $out"
    return 1
  fi
}
