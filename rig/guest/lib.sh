# Helpers shared by the rig's scenarios.
passed=0
failed=0

say() { echo "rig: $*"; }
pass() {
  passed=$((passed + 1))
  say "PASS $*"
}
fail() {
  failed=$((failed + 1))
  say "FAIL $*"
}

# check <what> <command...>: runs the command, passes when it succeeds; on failure its
# output is shown.
check() {
  what=$1
  shift
  if "$@" >/tmp/check.out 2>&1; then
    pass "$what"
  else
    fail "$what"
    head -n 30 /tmp/check.out | sed 's/^/rig:     /'
  fi
}

# wait_for <seconds> <command...>: true as soon as the command succeeds; when it never
# does, its last try is shown.
wait_for() {
  tries=$(($1 * 5))
  shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ $tries -le 0 ]; then
      "$@"
      return 1
    fi
    sleep 0.2
  done
}

# What the program writes after the step a scenario waited for may lag a little.
settled() { wait_for 10 "$@"; }

# The disk (sdX) whose vendor text begins with the given text.
disk_of() {
  for dir in /sys/block/sd*; do
    [ -r "$dir/device/vendor" ] || continue
    case "$(cat "$dir/device/vendor")" in
    "$1"*)
      echo "${dir##*/}"
      return 0
      ;;
    esac
  done
  return 1
}
no_disk_of() { ! disk_of "$1"; }

# Its SCSI generic node (sgN), once the driver made one.
generic_of() {
  ls "/sys/block/$1/device/scsi_generic/" 2>/dev/null | grep -m1 '^sg'
}

# A gadget on configfs with one configuration; $gadget names its folder.
gadget_create() {
  gadget=/sys/kernel/config/usb_gadget/$1
  mkdir "$gadget"
  echo 0x1d6b >"$gadget/idVendor"
  echo 0x0104 >"$gadget/idProduct"
  mkdir "$gadget/strings/0x409"
  echo "Vazav" >"$gadget/strings/0x409/manufacturer"
  echo "Q7 pedometer" >"$gadget/strings/0x409/product"
  echo "0001" >"$gadget/strings/0x409/serialnumber"
  mkdir "$gadget/configs/c.1"
  echo 100 >"$gadget/configs/c.1/MaxPower"
}
plug() { echo dummy_udc.0 >"/sys/kernel/config/usb_gadget/$1/UDC"; }
unplug() { echo "" >"/sys/kernel/config/usb_gadget/$1/UDC"; }

# Mounts a FAT volume for the seat user with the options a desktop's automounter uses.
automount() {
  mkdir -p "$2"
  mount -t vfat -o nosuid,nodev,uid=1000,gid=1000,shortname=mixed,utf8=1,showexec,flush "$1" "$2"
}

# start_program <work folder> <log>: the real program, offscreen, as the seat user, with
# a filled-in profile and the question answered by AutoConfirm. Sets $program.
start_program() {
  mkdir -p "$1"
  cat >"$1/Stridon2.INI" <<'INI'
[Advance]
AutoUpgrade=0
AutoConfirm=1
FetchingLog=1
[Personal]
Birthday=19880412
Height=172
Weight_g=68000
StepSize=72
INI
  chown -R user:user "$1"
  rm -f /tmp/painted
  su -s /bin/sh user -c "cd '$1' && exec env HOME=/home/user XDG_RUNTIME_DIR=/tmp \
QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=/etc/fonts/fonts.conf \
STRIDON_FIRST_PAINT_STAMP=/tmp/painted /opt/stridon2/stridon2" >"$2" 2>&1 &
  program=$!
  if wait_for 60 test -s /tmp/painted; then
    pass "the program shows its window ($1)"
  else
    fail "the program did not show its window"
    sed 's/^/rig:     /' "$2" | head -n 20
  fi
}

# The program runs as uid 1000 with no capability at all.
program_unprivileged() {
  grep -E '^(Uid|Gid|CapPrm|CapEff|CapAmb):' "/proc/$program/status"
  grep -q '^Uid:[[:space:]]*1000[[:space:]]' "/proc/$program/status" &&
    grep -q '^CapPrm:[[:space:]]*0000000000000000' "/proc/$program/status" &&
    grep -q '^CapEff:[[:space:]]*0000000000000000' "/proc/$program/status"
}

stop_program() {
  if kill -0 "$program" 2>/dev/null; then
    pass "the program is still running"
    kill "$program"
    wait "$program" 2>/dev/null
  else
    fail "the program ended by itself"
    sed 's/^/rig:     /' "$1" | tail -n 20
  fi
}

as_user() { su -s /bin/sh user -c "$*"; }

# same_lines <file> <expected text>: the file holds exactly these lines.
same_lines() {
  printf '%s\n' "$2" >/tmp/expected
  cat "$1"
  cmp -s "$1" /tmp/expected
}

# The setting of the settings file.
setting_is() { grep -q "^$2=$3\$" "$1/Stridon2.INI" || { cat "$1/Stridon2.INI"; false; }; }

# same_cells <work> <month of 2015> <lines>: the archive's non-zero minutes of that
# month are these "<day> <hh:mm> <steps>" lines.
same_cells() {
  rig-probe cells "$1" 2015 "$2" >/tmp/cells
  same_lines /tmp/cells "$3"
}

# same_day_sums <work> <month of 2015> <lines>: the steps of each day of the month are
# these "<day> <steps>" lines.
same_day_sums() {
  rig-probe cells "$1" 2015 "$2" |
    awk '{ sum[$1 + 0] += $3 } END { for (d in sum) print d, sum[d] }' | sort -n >/tmp/sums
  same_lines /tmp/sums "$3"
}
