# The outside half of a run of the program on a virtual display, sourced by the *_run.sh scripts.
#   display_tools <tool>...   exits 77 (skipped) without Xvfb, 1 when another tool is missing; sets $work to a
#                             fresh folder with home/ and run/
#   run_inside <script> <program> [arguments] [-- VAR=value...]
#                             runs "<script> --inside <program> $work [arguments]" on a display of its own with
#                             that home and nothing of the caller's desktop; keeps $work for a look when it
#                             fails (or with SONAVI_KEEP_SCREEN) and exits with the run's status
#   own_network               the run gets a network namespace of its own (no sockets shared with the machine's:
#                             a session manager listens on some); exits 77 (skipped) where none can be made

display_tools() {
  if ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: Xvfb is not installed (scripts/install-deps installs it)"
    exit 77
  fi
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/install-deps installs it)"; exit 1; }
  done
  work=$(mktemp -d)
  mkdir -p "$work/home" "$work/run"
  chmod 700 "$work/run"
}

own_network() {
  if unshare -n true 2>/dev/null; then
    run_prefix=(unshare -n)
  elif unshare -rn true 2>/dev/null; then
    run_prefix=(unshare -rn)
  else
    echo "SKIPPED: no network namespace of its own (unshare -n needs root or user namespaces)"
    exit 77
  fi
}
run_prefix=()

run_inside() {
  local script program arguments=() settings=() status=0
  script=$(readlink -f "$1")
  program=$2
  shift 2
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do arguments+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  settings=("$@")
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_DOCUMENTS_DIR \
    -u SESSION_MANAGER HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "${settings[@]}" \
    QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
    "${run_prefix[@]}" "$(dirname "${BASH_SOURCE[0]}")/xvfb_run.sh" "$script" --inside "$program" "$work" "${arguments[@]}" || status=$?
  if [ "$status" -eq 0 ] && [ -z "${SONAVI_KEEP_SCREEN:-}" ]; then
    rm -rf "$work"
  else
    echo "kept for a look: $work (app.log, screen.xwd)"
  fi
  exit "$status"
}
