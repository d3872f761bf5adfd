# Shell functions for running Tidewren under Wine on an X display: sourced by
# run-gui-test and scripts/run. Every wait is for a window or a state, with a
# time limit; nothing sleeps a fixed time but where the timing is what a test
# is about (how long a key is held, how far apart two presses are, how long
# a question is watched for an answer that must not come).

gui_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# A wait's limit is when a check gives up, never a speed asked for. The
# limits below are an idle machine's; on a busy one (a CI run with every
# core taken) each Wine start of the window dump takes seconds, so every
# limit is stretched by this factor.
gui_patience=${GUI_PATIENCE:-3}

gui_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display and exports DISPLAY.
gui_start_xvfb() {
  local numberFile
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  gui_xvfb_pid=$!
  local i
  for i in $(seq 100); do
    [ -s "$numberFile" ] && break
    kill -0 "$gui_xvfb_pid" 2>/dev/null || gui_fail "Xvfb did not start"
    sleep 0.05
  done
  export DISPLAY=:$(tr -d '\n' <"$numberFile")
  rm -f "$numberFile"
  [ "$DISPLAY" != ":" ] || gui_fail "Xvfb gave no display number"
}

# Exports the display prefix and stops a server still running in it: the
# server reads the drive links when it starts, so drives are mapped between
# this and gui_start_wine.
gui_use_prefix() {
  export WINEPREFIX
  WINEPREFIX=$("$gui_root/scripts/wine-prefix" display)
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # As a Japanese user runs it: Wine takes the code page (932, so the
  # backslash shows as ¥) and the system's own button texts (はい/いいえ) from
  # the locale, which scripts/setup generates.
  if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then export LC_ALL=ja_JP.UTF-8; fi
  wineserver -k </dev/null >/dev/null 2>&1 || true
}

# Starts the prefix's server outside any pipe of the caller (a server that
# inherits ctest's pipes keeps ctest waiting) and warms it up.
gui_start_wine() {
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

gui_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k </dev/null >/dev/null 2>&1 || true; fi
  if [ -n "${gui_xvfb_pid:-}" ]; then
    kill "$gui_xvfb_pid" 2>/dev/null || true
    wait "$gui_xvfb_pid" 2>/dev/null || true
  fi
}

# gui_map_drive LETTER DIR: DIR becomes drive LETTER: in the prefix.
gui_map_drive() {
  ln -sfn "$(cd "$2" && pwd)" "$WINEPREFIX/dosdevices/$1:"
}

gui_unmap_drive() {
  rm -f "$WINEPREFIX/dosdevices/$1:"
}

# gui_wait_window REGEX [SECONDS]: prints the id of the first window whose
# caption matches.
gui_wait_window() {
  timeout "$((${2:-20} * gui_patience))" xdotool search --sync --name "$1" 2>/dev/null | head -n 1
}

# gui_windows REGEX: the ids of every window whose caption matches, one a line.
gui_windows() {
  xdotool search --name "$1" 2>/dev/null || true
}

# gui_wait_until SECONDS COMMAND...: runs the command until it succeeds.
gui_wait_until() {
  local limit=$(($1 * gui_patience))
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

gui_no_window() {
  [ -z "$(gui_windows "$1")" ]
}

# gui_wait_focus DUMP CAPTION CLASS [SECONDS]: waits until the control with
# the keyboard focus in the window of that caption is of that class.
gui_wait_focus() {
  gui_wait_until "${4:-5}" sh -c "wine '$1' '$2' 2>/dev/null | grep -q '^focus $3 '"
}

# gui_focus WINDOW: gives the window the keyboard.
gui_focus() {
  timeout 10 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || xdotool windowfocus "$1"
}

# gui_key_until DUMP CAPTION KEY LINE: presses the key until the window of
# that caption shows a line matching LINE. A key sent while Wine is still
# taking in the window's activation can be lost; one press is meant.
gui_key_until() {
  local try
  for try in 1 2 3 4 5; do
    xdotool key "$3"
    gui_wait_until 1 sh -c "wine '$1' '$2' 2>/dev/null | tr -d '\r' | grep -q -- '$4'" && return 0
  done
  return 1
}

# gui_close_by_escape REGEX: presses Esc until no window of that caption is
# left (a key can be lost while Wine takes in an activation).
gui_close_by_escape() {
  gui_wait_until 10 gui_escape_once "$1"
}
gui_escape_once() {
  xdotool key Escape
  gui_wait_until 1 gui_no_window "$1"
}

# gui_click DUMP CAPTION WINDOW LINE: clicks the middle of the control whose
# window-dump line matches the regular expression LINE.
gui_click() {
  local rect
  rect=$(wine "$1" "$2" 2>/dev/null | tr -d '\r' |
         awk -v line="$4" 'found && / rect / {print $3, $4, $5, $6; exit} $0 ~ line {found = 1}')
  [ -n "$rect" ] || return 1
  local x y width height
  read -r x y width height <<<"$rect"
  xdotool mousemove --window "$3" $((x + width / 2)) $((y + height / 2)) click 1
}

# gui_shot FILE WINDOW...: the screen area covering the windows, with a small
# border of the desktop around them.
gui_shot() {
  local file=$1
  shift
  local left=100000 top=100000 right=0 bottom=0 w X Y WIDTH HEIGHT
  for w in "$@"; do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$X" -lt "$left" ] && left=$X
    [ "$Y" -lt "$top" ] && top=$Y
    [ $((X + WIDTH)) -gt "$right" ] && right=$((X + WIDTH))
    [ $((Y + HEIGHT)) -gt "$bottom" ] && bottom=$((Y + HEIGHT))
  done
  left=$((left > 8 ? left - 8 : 0))
  top=$((top > 8 ? top - 8 : 0))
  import -window root -crop "$((right - left + 8))x$((bottom - top + 8))+$left+$top" +repage "$file"
}
