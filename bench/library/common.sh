# What scripts/bench-library, bench-ipod and bench-profile share (sourced):
# which tidewren they measure, the large iPods they run on (made once and
# kept under build/bench-library), the timed runs, the loop-mounted ext4
# images and the throttled block-I/O cgroup, and the medians and spreads.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench_work=$bench_root/build/bench-library
bench_tidewren=
bench_cleanups=()

bench_usage_binary="--binary PATH (a tidewren to measure) or --build DIR (its build folder)"

# bench_option NAME VALUE: takes --binary and --build; false for any other.
bench_option() {
  case $1 in
    --binary) bench_tidewren=$(realpath "$2") ;;
    --build) bench_tidewren=$(realpath "$2")/src/cli/tidewren ;;
    *) return 1 ;;
  esac
}

# The packages the benchmarks need (scripts/setup --bench), the tidewren to
# measure (the release build of this tree unless a binary or build folder
# was named) and the measuring program.
bench_prepare() {
  "$bench_root/scripts/setup" --bench
  if [ -z "$bench_tidewren" ]; then
    (cd "$bench_root" && cmake --preset release >/dev/null && cmake --build --preset release -j4 --target tidewren >/dev/null)
    bench_tidewren=$bench_root/build/release/src/cli/tidewren
  fi
  [ -x "$bench_tidewren" ] || { echo "bench: no tidewren at $bench_tidewren" >&2; exit 2; }
  mkdir -p "$bench_work"
  # One benchmark at a time: they share the iPods, images and mount points,
  # and each would time the other's load.
  exec {bench_lock}>"$bench_work/.lock"
  if ! flock -n "$bench_lock"; then
    echo "bench: waiting for the benchmark that runs in $bench_work to end" >&2
    flock "$bench_lock"
  fi
  gcc -std=c11 -O2 -Wall -Wextra -o "$bench_work/measure" "$bench_root/bench/library/measure.c"
  trap bench_cleanup EXIT
  echo "tidewren: $bench_tidewren ($(stat -c %y "$bench_tidewren" | cut -d. -f1))"
}

bench_on_exit() { bench_cleanups+=("$*"); }

bench_cleanup() {
  local i
  for ((i = ${#bench_cleanups[@]} - 1; i >= 0; i--)); do eval "${bench_cleanups[i]}" || true; done
}

# What the library and its database are made from: a change to any of it
# makes them anew.
bench_stamp() {
  cat "$bench_root/bench/library/make-ipod" "$bench_root/bench/library/makeLargeDatabase.c" | sha1sum | cut -c1-12
}

# bench_ipod COUNT: the folder of an iPod with COUNT tracks and its
# database, made once (about 15 s for 40,000 tracks).
bench_ipod() {
  local dir=$bench_work/ipod-$1 stamp
  stamp=$(bench_stamp)
  if [ "$(cat "$dir/.stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "making an iPod of $1 tracks in $dir" >&2
    rm -rf "$dir"
    "$bench_root/bench/library/make-ipod" "$dir" "$1" >&2
    echo "$stamp" >"$dir/.stamp"
  fi
  echo "$dir"
}

# bench_ipod_without_database COUNT: the same tracks (hard links) on an
# iPod without a database.
bench_ipod_without_database() {
  local with dir=$bench_work/ipod-$1-no-database
  with=$(bench_ipod "$1")
  if [ "$(cat "$dir/.stamp" 2>/dev/null)" != "$(cat "$with/.stamp")" ]; then
    rm -rf "$dir"
    mkdir -p "$dir/iPod_Control"
    cp -al "$with/iPod_Control/Music" "$dir/iPod_Control/Music"
    cp "$with/.stamp" "$dir/.stamp"
  fi
  echo "$dir"
}

# Bytes of the music folder and of the database, which cp copies.
bench_library_bytes() {
  du -sb "$1/iPod_Control/Music" ${2:+"$1/iPod_Control/iTunes/iTunesDB"} | awk '{ s += $1 } END { print s }'
}

bench_database_bytes() { stat -c %s "$1/iPod_Control/iTunes/iTunesDB"; }

# Reads every file once, so that a warm run finds them in the page cache.
bench_warm() { find "$1" -type f -exec cat {} + >/dev/null; }

# bench_run_command IPOD OUTPUT [MEASURE OPTIONS]: one run of tidewren
# into an empty OUTPUT; prints measure's line.
bench_run_command() {
  rm -rf "$2"; mkdir -p "$2"; sync
  "$bench_work/measure" "${@:3}" -- "$bench_tidewren" "$1" "$2"
}

# bench_run_cp IPOD OUTPUT [MEASURE OPTIONS]: cp -r of the music folder
# and the database file (the command reads it too) into an empty OUTPUT.
bench_run_cp() {
  local from=("$1/iPod_Control/Music")
  [ -f "$1/iPod_Control/iTunes/iTunesDB" ] && from+=("$1/iPod_Control/iTunes/iTunesDB")
  rm -rf "$2"; mkdir -p "$2"; sync
  "$bench_work/measure" "${@:3}" -- cp -r "${from[@]}" "$2/"
}

field() { sed -E "s/.*(^| )$1=([^ ]+).*/\2/" <<<"$2"; }

# bench_check LINE OUTPUT COUNT [TABLES]: the run ended well and left
# COUNT copies (and, with TABLES, the 99 playlists and library.csv).
bench_check() {
  local status copies
  status=$(field status "$1")
  copies=$(find "$2/Music" -type f | wc -l)
  if [ "$status" != 0 ] || [ "$copies" -ne "$3" ]; then
    echo "bench: a run ended with status $status and $copies copies of $3 tracks" >&2
    exit 1
  fi
  [ -z "${4:-}" ] && return 0
  local playlists rows
  playlists=$(find "$2/Playlists" -name '*.m3u8' | wc -l)
  rows=$(($(wc -l <"$2/library.csv") - 1))
  if [ "$playlists" -ne 99 ] || [ "$rows" -ne "$3" ]; then
    echo "bench: $playlists playlists and $rows rows of library.csv for $3 tracks" >&2
    exit 1
  fi
}

# bench_alternate ROUNDS RESULTS PREPARE IPOD OUTPUT [MEASURE OPTIONS]:
# ROUNDS rounds of one run of each, the command first in odd rounds and
# cp first in even ones, so that neither always finds the other's
# leftovers; PREPARE runs before each run (cold caches, say). Each run's
# line is appended to RESULTS.command or RESULTS.cp.
bench_alternate() {
  local rounds=$1 results=$2 prepare=$3 ipod=$4 out=$5 round which line
  local count=$(($(find "$ipod/iPod_Control/Music" -type f | wc -l)))
  local tables=; [ -f "$ipod/iPod_Control/iTunes/iTunesDB" ] && tables=yes
  : >"$results.command"; : >"$results.cp"
  for ((round = 1; round <= rounds; round++)); do
    for which in $( ((round % 2)) && echo "command cp" || echo "cp command"); do
      $prepare
      line=$("bench_run_$which" "$ipod" "$out" "${@:6}")
      if [ "$which" = command ]; then bench_check "$line" "$out" "$count" "$tables"; else bench_check "$line" "$out" "$count"; fi
      echo "$line" >>"$results.$which"
    done
  done
}

# bench_stats FILE FIELD: median, lowest and highest of FIELD over FILE's lines.
bench_stats() {
  sed -E "s/.*(^| )$2=([^ ]+).*/\2/" "$1" | sort -g | awk '
    { v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'
}

# bench_cell FILE FIELD SCALE UNIT DIGITS: "median unit (lowest–highest)".
bench_cell() {
  bench_stats "$1" "$2" | awk -v s="$3" -v u="${4:+ $4}" -v d="$5" '{
    f = "%." d "f"; printf f "%s (" f "–" f ")", $1 / s, u, $2 / s, $3 / s }'
}

# bench_ratio FILE_A FILE_B FIELD: median of A over median of B.
bench_ratio() {
  awk -v a="$(bench_stats "$1" "$3" | cut -d' ' -f1)" -v b="$(bench_stats "$2" "$3" | cut -d' ' -f1)" \
    'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "–" }'
}

# bench_row LABEL RESULTS FIELD SCALE UNIT DIGITS: a table row of the
# command against cp.
bench_row() {
  printf '| %s | %s | %s | %s |\n' "$1" "$(bench_cell "$2.command" "$3" "$4" "$5" "$6")" \
    "$(bench_cell "$2.cp" "$3" "$4" "$5" "$6")" "$(bench_ratio "$2.command" "$2.cp" "$3")"
}

# Why loop-mounted ext4 images cannot be used here; nothing when they can.
bench_loop_missing() {
  [ "$(id -u)" = 0 ] || { echo "not root (loop devices and mounts need it)"; return; }
  command -v losetup >/dev/null || { echo "no losetup"; return; }
  command -v mkfs.ext4 >/dev/null || { echo "no mkfs.ext4"; return; }
  losetup --find >/dev/null 2>&1 || { echo "no free loop device (losetup --find failed)"; return; }
  [ -e /dev/loop-control ] || [ -e /dev/loop0 ] || echo "no loop devices in /dev"
}

# bench_ext4_image IMAGE BYTES [FOLDER]: an ext4 image of BYTES, holding
# FOLDER's tree when given; none of it left in the page cache.
bench_ext4_image() {
  rm -f "$1"
  mkfs.ext4 -q -F -E lazy_itable_init=0,lazy_journal_init=0 ${3:+-d "$3"} "$1" "$(($2 / 1048576 + 1))M" >/dev/null
  sync "$1"
  dd if="$1" iflag=nocache count=0 status=none
}

# bench_ipod_image COUNT: an ext4 image of bench_ipod's folder, made again
# only when the folder was.
bench_ipod_image() {
  local ipod image=$bench_work/ipod-$1.ext4
  ipod=$(bench_ipod "$1")
  if [ "$(cat "$image.stamp" 2>/dev/null)" != "$(cat "$ipod/.stamp")" ]; then
    bench_ext4_image "$image" "$(($(du -sb "$ipod" | cut -f1) * 5 / 4 + 134217728))" "$ipod"
    cp "$ipod/.stamp" "$image.stamp"
  fi
  echo "$image"
}

# bench_attach IMAGE MOUNTPOINT [ro]: attaches IMAGE to a loop device with
# direct I/O (the loop device reads the image itself, bypassing the page
# cache, as a disk would) and the read-ahead of a USB disk (128 KiB), and
# mounts it; the device in bench_device. Undone at exit.
bench_attach() {
  bench_device=$(losetup --find --show --direct-io=on "$1")
  bench_on_exit "losetup -d $bench_device"
  blockdev --setra 256 "$bench_device"
  mkdir -p "$2"
  mount ${3:+-o "$3"} "$bench_device" "$2"
  bench_on_exit "umount '$2'"
}

# bench_cold DEVICE MOUNTPOINT: mounts it afresh, so that nothing of it
# (data, inodes, folders) is left in a cache.
bench_cold() {
  umount "$2"
  blockdev --flushbufs "$1"
  mount -o ro "$1" "$2"
}

# bench_tmpfs MOUNTPOINT BYTES: a tmpfs of its own there (as root) or a
# folder in /dev/shm; the folder in bench_folder.
bench_tmpfs() {
  if [ "$(id -u)" = 0 ]; then
    mkdir -p "$1"
    mount -t tmpfs -o size="$(($2 / 1048576 + 64))m" tidewren-bench "$1"
    bench_on_exit "umount '$1'"
    bench_folder=$1
  else
    bench_folder=/dev/shm/tidewren-bench.$$
    mkdir -p "$bench_folder"
    bench_on_exit "rm -rf '$bench_folder'"
  fi
}

# Why reads cannot be throttled here; nothing when they can.
bench_throttle_missing() {
  [ "$(id -u)" = 0 ] || { echo "not root (a cgroup's I/O limits need it)"; return; }
  bench_cgroup_v2_io >/dev/null && return
  bench_cgroup_v1_blkio >/dev/null && return
  echo "no block-I/O cgroup: neither io.max on cgroup v2 nor blkio.throttle.read_bps_device on v1"
}

# The cgroup v2 root that offers the io controller.
bench_cgroup_v2_io() {
  local root
  root=$(awk '$3 == "cgroup2" { print $2; exit }' /proc/mounts)
  [ -n "$root" ] && grep -qw io "$root/cgroup.controllers" 2>/dev/null && echo "$root"
}

# The cgroup v1 blkio hierarchy with its throttle.
bench_cgroup_v1_blkio() {
  local root
  root=$(awk '$3 == "cgroup" && $4 ~ /(^|,)blkio(,|$)/ { print $2; exit }' /proc/mounts)
  [ -n "$root" ] && [ -e "$root/blkio.throttle.read_bps_device" ] && echo "$root"
}

# bench_throttle DEVICE BYTES_PER_SECOND: a cgroup whose reads of DEVICE
# go at most that fast; its procs file (for measure --cgroup) in
# bench_procs.
bench_throttle() {
  local numbers group root
  numbers=$(lsblk -dno MAJ:MIN "$1" | tr -d ' ')
  if root=$(bench_cgroup_v2_io); then
    group=$root/tidewren-bench.$$.${1##*/}
    grep -qw io "$root/cgroup.subtree_control" || echo +io >"$root/cgroup.subtree_control"
    mkdir "$group"
    bench_on_exit "rmdir '$group'"
    echo "$numbers rbps=$2" >"$group/io.max"
  else
    root=$(bench_cgroup_v1_blkio)
    group=$root/tidewren-bench.$$.${1##*/}
    mkdir "$group"
    bench_on_exit "rmdir '$group'"
    echo "$numbers $2" >"$group/blkio.throttle.read_bps_device"
  fi
  bench_procs=$group/cgroup.procs
}

# Thousands with commas: 40000 -> 40,000.
bench_count() { sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta' <<<"$1"; }
