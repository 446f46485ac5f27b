# A Q7 that keeps its steps in day files: the kernel's mass storage function serves a
# partitioned FAT stick; the program finds it once it is mounted, takes the day files
# over and leaves its marker; unplugged and plugged again with a new day, it does so
# again.

file_collected() { # <mount point> <day file>
  [ ! -e "$1/$2" ] && [ -e "$1/VUDEVAZO.DAT" ]
}

marker_for_letter() { # <marker> <letter>
  head -c 16 "$1"
  [ "$(head -c 16 "$1")" = "$2://VUDEVAZO.DAT" ]
}

hidden() {
  fatattr "$1"
  fatattr "$1" | grep -q '^.h'
}

local_copy_exact() { # <work> <day file>
  cmp "/rig/data/day/$2" "$1/Stridon2/$2-001"
}

file_device() {
  say "file device: a FAT stick on the kernel's mass storage function"
  work=/home/user/work-file
  stick=/media/user/Q7
  gadget_create file
  function=$gadget/functions/mass_storage.0
  mkdir "$function"
  echo 1 >"$function/lun.0/removable"
  echo "Generic Flash Disk      1.00" >"$function/lun.0/inquiry_string"
  echo /rig/data/file.img >"$function/lun.0/file"
  ln -s "$function" "$gadget/configs/c.1/"

  start_program "$work" /tmp/program-file.log
  check "the program runs as uid 1000 without capabilities" program_unprivileged

  plug file
  if ! wait_for 30 disk_of Generic; then
    fail "the stick did not appear as a disk"
    return
  fi
  disk=$(disk_of Generic)
  check "the stick is a removable disk ($disk)" grep -qx 1 "/sys/block/$disk/removable"
  wait_for 10 test -b "/dev/${disk}1"
  udevadm settle --timeout=20
  check "the automounter mounts the stick" automount "/dev/${disk}1" "$stick"

  if wait_for 90 file_collected "$stick" 20150528.PSO; then
    pass "the program took the day files over"
  else
    fail "the day files are still on the stick"
    ls -la "$stick" | sed 's/^/rig:     /'
  fi
  check "no day file is left, the other file is kept" \
    sh -c "ls '$stick'; [ ! -e '$stick/20150527.TXT' ] && [ -e '$stick/NOTES.DOC' ]"
  check "local copies are byte for byte the day files" local_copy_exact "$work" 20150527.TXT
  check "local copy of the binary day file" local_copy_exact "$work" 20150528.PSO
  check "the month file holds each minute" settled same_cells "$work" 5 "$(
    for m in 0 1 2 3 4 5 6 7 8 9; do echo "27 08:0$m 10"; done
    echo "27 12:30 4"
    echo "27 12:31 3"
    echo "28 06:00 5"
    echo "28 23:59 300"
  )"
  check "TotalSteps counts the collection" settled setting_is "$work" TotalSteps 412
  check "the marker names drive D" settled marker_for_letter "$stick/VUDEVAZO.DAT" D
  check "the marker is hidden" settled hidden "$stick/VUDEVAZO.DAT"
  check "the clock file stays" test -e "$stick/CLOCK.TXT"
  check "one fetch-log record" settled sh -c "cat '$work/Stridon2.LOG'; [ \$(wc -l <'$work/Stridon2.LOG') -eq 1 ]"

  # The device records another day; its marker is lost (it was formatted, say). Safely
  # removed, then plugged in again.
  cp /rig/data/day/20150529.TXT "$stick/20150529.TXT"
  rm "$stick/VUDEVAZO.DAT"
  umount "$stick"
  unplug file
  check "the stick is gone" wait_for 30 no_disk_of Generic
  sleep 2 # the program sees the stick gone before it comes back
  plug file
  if wait_for 30 disk_of Generic; then
    disk=$(disk_of Generic)
    wait_for 10 test -b "/dev/${disk}1"
    udevadm settle --timeout=20
    check "the automounter mounts the stick again ($disk)" automount "/dev/${disk}1" "$stick"
    if wait_for 90 file_collected "$stick" 20150529.TXT; then
      pass "plugged in again, the new day was taken over"
    else
      fail "the new day file is still on the stick"
      ls -la "$stick" | sed 's/^/rig:     /'
    fi
    check "the new day is in the month file" settled sh -c \
      "rig-probe cells '$work' 2015 5 | grep -x '29 07:1[56] 25' | wc -l | grep -qx 2"
    check "TotalSteps counts both collections" settled setting_is "$work" TotalSteps 462
    check "the new marker names drive D again" settled marker_for_letter "$stick/VUDEVAZO.DAT" D
    check "the new marker is hidden" settled hidden "$stick/VUDEVAZO.DAT"
    check "two fetch-log records" settled sh -c "[ \$(wc -l <'$work/Stridon2.LOG') -eq 2 ]"
    umount "$stick"
  else
    fail "the stick did not come back"
  fi
  stop_program /tmp/program-file.log
  unplug file
  wait_for 30 no_disk_of Generic
}
