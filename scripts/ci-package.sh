#!/usr/bin/env bash
# CI: builds the Debian package, installs it as a user would (apt), checks the installed desktop
# entry and AppStream metadata, runs end-to-end tests against the installed /usr/bin/vastrelkin,
# then removes the package and checks that nothing of it is left. Needs root (or sudo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

scripts/package.sh
deb=$(ls "$root"/build/package/vastrelkin_*.deb)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed=$(dpkg -L vastrelkin)
purge() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vastrelkin >/dev/null; }
trap 'purge || true' EXIT

desktop-file-validate /usr/share/applications/app.vastrelkin.Vastrelkin.desktop
appstreamcli validate --no-net /usr/share/metainfo/app.vastrelkin.Vastrelkin.metainfo.xml

tests=(tests/e2e/test_shell_tray_hotkey.sh tests/e2e/test_editors_create.sh tests/e2e/installed/test_installed_program.sh)
pids=()
for t in "${tests[@]}"; do
  bash tests/e2e/harness.sh "$t" /usr/bin/vastrelkin >"$root/build/package/$(basename "$t" .sh).log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!tests[@]}"; do
  if wait "${pids[$i]}"; then
    echo "installed: ${tests[$i]} passed"
  else
    echo "installed: ${tests[$i]} FAILED" >&2
    sed 's/^/    /' "$root/build/package/$(basename "${tests[$i]}" .sh).log" >&2
    failed=1
  fi
done

trap - EXIT
purge
left=()
while IFS= read -r path; do
  # Folders shared with other packages (/usr, /usr/share/icons/...) stay; our own files and folders go.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [ -z "$(dpkg -S "$path" 2>/dev/null)" ]; }; then
    left+=("$path")
  fi
done <<<"$installed"
if [ ${#left[@]} -gt 0 ]; then
  echo "installed: left behind after removal:" >&2
  printf '  %s\n' "${left[@]}" >&2
  failed=1
fi
[ $failed -eq 0 ] && echo "installed: package built, installed, tested and removed cleanly"
exit $failed
