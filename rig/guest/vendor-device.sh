# A Q7 driven by its own commands: a mass storage function in user space (FunctionFS)
# whose firmware is the program's device simulator. The seat user's access, the rule,
# and two collections through the real SG_IO path: with the Q7's volume mounted (data
# pages) and without (data records, found through its disk alone after a hot-plug).

sim=/rig/sim
gadget_log=/tmp/gadget.log

# Lines the gadget logged since the mark.
gadget_mark() { mark=$(($(wc -l <"$gadget_log") + 1)); }
gadget_since() { tail -n "+$mark" "$gadget_log"; }
status_read_after_end() {
  gadget_since | awk '/Q7 EndTransfer/ { e = 1 } e && /Q7 ReadStatus/ { f = 1 } END { exit !f }'
}
gadget_saw() { # <pattern>
  gadget_since | grep -q "$1" || { gadget_since | grep 'Q7' | tail -n 12; false; }
}

memory_empty() { # <file>
  [ -z "$(tr -d '\000' <"$1")" ]
}

# What rig-probe access printed; the transport result 1 is EPERM.
access_gives() { # <expected text> <command>
  out=$(eval "$2")
  echo "$out"
  case "$out" in *"$1"*) true ;; *) false ;; esac
}

rule_tags_node() {
  udevadm test --action=add "/sys/class/scsi_generic/$1" 2>&1 | tee /tmp/udevtest-sg | grep -E '70-stridon2|uaccess|TAGS'
  grep -q '70-stridon2-q7.rules' /tmp/udevtest-sg && grep -q 'TAGS=.*:uaccess:' /tmp/udevtest-sg
}

rule_loads_sg() {
  udevadm test --action=add "$(readlink -f "/sys/block/$1/device")" 2>&1 | tee /tmp/udevtest-scsi | grep -E '70-stridon2|kmod'
  grep -q "kmod load sg" /tmp/udevtest-scsi
}

# Whether the seat user can open the node (its access may come from an ACL, which
# busybox's test does not read, so the node is opened).
seat_user_may() { # <rw|none> <node>
  ls -l "$2"
  if [ "$1" = rw ]; then
    as_user "exec 3<>$2"
  else
    ! as_user "exec 3<$2" && ! as_user "exec 3>$2"
  fi
}

# After the program was started or the Q7 plugged in: the collection as a whole.
vendor_collection_checks() { # <work> <month> <program log>
  began=$(date +%s)
  if wait_for 60 status_read_after_end; then
    pass "the program read the data, ended the transfer, then read the status ($(($(date +%s) - began)) s)"
  else
    fail "no status read after the end of the transfer"
    gadget_since | grep Q7 | tail -n 20 | sed 's/^/rig:     /'
    sed 's/^/rig:     /' "$3" | tail -n 20
  fi
  check "TotalSteps counts the Q7's steps" settled setting_is "$1" TotalSteps "$steps"
  check "the month file holds each day's steps" settled same_day_sums "$1" "$2" "$(printf '27 88\n28 184')"
  gadget_since >/tmp/gadget-since
}

vendor_device() {
  say "vendor-command device: a user-space gadget on FunctionFS"
  mkdir -p "$sim"
  steps=$(rig-probe device "$sim" q7 A)
  gadget_create vendor
  mkdir "$gadget/functions/ffs.q7"
  mkdir -p /dev/ffs-q7
  mount -t functionfs q7 /dev/ffs-q7
  rig-q7-gadget /dev/ffs-q7 /rig/data/vendor.img "$sim" q7 >"$gadget_log" 2>&1 &
  gadget_pid=$!
  if ! wait_for 20 grep -q 'gadget: ready' "$gadget_log"; then
    fail "the gadget did not start"
    sed 's/^/rig:     /' "$gadget_log"
    return
  fi
  ln -s "$gadget/functions/ffs.q7" "$gadget/configs/c.1/"
  gadget_mark
  plug vendor
  if ! wait_for 30 disk_of Vazav; then
    fail "the Q7 did not appear as a disk"
    sed 's/^/rig:     /' "$gadget_log" | tail -n 20
    dmesg | tail -n 30 | sed 's/^/rig:     /'
    return
  fi
  disk=$(disk_of Vazav)
  check "the Q7 is a removable disk with its vendor text ($disk)" sh -c \
    "cat /sys/block/$disk/device/vendor /sys/block/$disk/device/model; grep -qx 1 /sys/block/$disk/removable"
  check "the rule loaded the SCSI generic driver" wait_for 20 generic_of "$disk"
  sg=$(generic_of "$disk")
  udevadm settle --timeout=20
  check "sg is loaded, and init did not load it" grep -q '^sg ' /proc/modules
  check "udevadm test: the rule tags $sg for the seat" rule_tags_node "$sg"
  check "udevadm test: the rule loads sg for the Q7" rule_loads_sg "$disk"
  check "the seat user may read and write /dev/$sg" seat_user_may rw "/dev/$sg"
  check "the seat user has no access to /dev/$disk" seat_user_may none "/dev/$disk"

  # Least privilege, as the kernel sees it.
  check "uid 1000, /dev/$sg read-write: INQUIRY and the Q7's status read pass" \
    access_gives "inquiry=0 status=0 magic=yes" "as_user rig-probe access /dev/$sg rw"
  check "uid 1000, /dev/$sg read-only: the Q7's command is refused (EPERM)" \
    access_gives "inquiry=0 status=1 magic=no" "as_user rig-probe access /dev/$sg ro"
  chmod o+rw "/dev/$disk"
  check "uid 1000, /dev/$disk read-write: the Q7's command is refused (EPERM)" \
    access_gives "inquiry=0 status=1 magic=no" "as_user rig-probe access /dev/$disk rw"
  chmod o-rw "/dev/$disk"
  check "root, /dev/$disk: the Q7's command passes (CAP_SYS_RAWIO)" \
    access_gives "inquiry=0 status=0 magic=yes" "rig-probe access /dev/$disk rw"

  # With its volume mounted: the Q7 has drive D; its data pages are read.
  check "the automounter mounts the Q7's volume" automount "/dev/$disk" /media/user/Q7
  gadget_mark
  start_program /home/user/work-pages /tmp/program-pages.log
  check "the program runs as uid 1000 without capabilities" program_unprivileged
  vendor_collection_checks /home/user/work-pages 5 /tmp/program-pages.log
  check "the data page was read (page 8; the record after the last ends the transfer)" \
    gadget_saw "Q7 ReadPage 8 length=512 in status=0"
  check "the minutes of the pages" settled same_cells /home/user/work-pages 5 \
    "$(printf '27 09:00 40\n27 09:01 41\n27 09:58 3\n27 09:59 4\n28 17:30 92\n28 17:31 92')"
  check "the Q7's memory is empty after the end of the transfer" memory_empty "$sim/devices/q7.pages"
  stop_program /tmp/program-pages.log
  gadget_mark
  check "time set through drive D: clock check and command block" \
    access_gives "timeset: drive D variant A clock check answered, write block 0" \
    "as_user rig-probe timeset /tmp/sent-pages.block"
  check "the Q7 received the command block byte for byte" cmp /tmp/sent-pages.block "$sim/devices/q7.block"
  umount /media/user/Q7

  # Without a volume: unplugged, it now holds records; the program is started first and
  # finds it through its disk alone when it is plugged in. Without sg loaded, as for the
  # first Q7 after start-up, the sg node comes with the disk; and udev is slow to give
  # the seat user access to it, as on a busy desktop: the disk's own event comes first.
  unplug vendor
  check "the Q7 is gone" wait_for 30 no_disk_of Vazav
  rmmod sg
  echo 'SUBSYSTEM=="scsi_generic", ACTION=="add", RUN+="/bin/sleep 3"' >/etc/udev/rules.d/72-rig-slow-seat.rules
  udevadm control --reload
  steps=$(rig-probe device "$sim" q7 E)
  start_program /home/user/work-records /tmp/program-records.log
  gadget_mark
  plug vendor
  vendor_collection_checks /home/user/work-records 6 /tmp/program-records.log
  check "the records were read" gadget_saw "Q7 ReadRecord length=512 in status=0"
  check "the Q7's memory is empty after the end of the transfer" memory_empty "$sim/devices/q7.records"
  stop_program /tmp/program-records.log
  gadget_mark
  check "time set without a drive letter: clock check and command block" \
    access_gives "timeset: drive * variant E clock check answered, write block 0" \
    "as_user rig-probe timeset /tmp/sent-records.block"
  check "the Q7 received the command block byte for byte" cmp /tmp/sent-records.block "$sim/devices/q7.block"
  unplug vendor
  kill "$gadget_pid"
}
