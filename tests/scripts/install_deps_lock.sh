#!/usr/bin/env bash
# scripts/install-deps waits for the package lock that another apt or dpkg run holds, for the update and the
# install alike, and says so. apt-get, dpkg-query and sudo are stand-ins here that record their arguments.
set -euo pipefail
script="${1:?usage: install_deps_lock.sh path/to/install-deps}"
stub=$(mktemp -d)
trap 'rm -rf "$stub"' EXIT
cat >"$stub/dpkg-query" <<'STUB'
#!/bin/sh
# Every package is missing but the first one, so that the script has something to install.
case "$*" in *build-essential*) echo "install ok installed" ;; esac
STUB
cat >"$stub/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$APT_LOG"
# A run that would not wait fails as apt does while another run holds the lock.
case "$*" in *DPkg::Lock::Timeout=*) exit 0 ;; esac
echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2
exit 100
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$stub/sudo"
chmod +x "$stub"/*
export APT_LOG="$stub/apt.log"
output=$(PATH="$stub:$PATH" "$script" 2>&1) || { echo "install-deps failed: $output"; exit 1; }
grep -q "waiting" <<<"$output" || { echo "install-deps does not say that it waits: $output"; exit 1; }
grep -q "^.*DPkg::Lock::Timeout=[1-9][0-9]* update" "$APT_LOG" || { echo "update does not wait:"; cat "$APT_LOG"; exit 1; }
grep -q "^.*DPkg::Lock::Timeout=[1-9][0-9]* install" "$APT_LOG" || { echo "install does not wait:"; cat "$APT_LOG"; exit 1; }
grep -q "install .*libgtest-dev" "$APT_LOG" || { echo "the missing packages are not installed:"; cat "$APT_LOG"; exit 1; }
echo "install-deps waits for the package lock"
