#!/usr/bin/env bash
# Runs the test command as CI runs it (.ci/run) in a fresh, minimal Debian 12: a debootstrap
# --variant=minbase bookworm chroot with git and ca-certificates alone, into which this
# repository's committed HEAD is cloned; the set-up (tools/deps.sh --test) then installs
# everything else, as on a new machine. Not part of the test command: it needs root, the
# debootstrap package and a Debian mirror, and takes long (every tree is built from nothing).
#
#   sudo bash tools/test-minimal-debian.sh [DIR]
#
# DIR (default: a new temporary folder) holds the chroot; it is kept afterwards, so that a
# failure can be looked into (remove it with rm -rf once its file systems are unmounted, which
# this script does on any exit). The log of the run is DIR/run.log; the status is .ci/run's.
# DEBIAN_MIRROR chooses the mirror (default: debootstrap's own).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "test-minimal-debian.sh: needs root (debootstrap, chroot, mount)" >&2
  exit 64
fi
command -v debootstrap >/dev/null || { echo "test-minimal-debian.sh: needs debootstrap (apt-get install debootstrap)" >&2; exit 69; }

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${1:-$(mktemp -d /var/tmp/declimap-minimal.XXXXXX)}
mkdir -p "$root"
root=$(cd "$root" && pwd)

mounted=()
cleanup() {
  local i
  # Unmounted in the reverse order of mounting; lazily, so that a process the run left behind
  # cannot keep the host's /proc or /dev pinned.
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || echo "test-minimal-debian.sh: could not unmount ${mounted[i]}" >&2
  done
}
trap cleanup EXIT

mount_in() { # mount_in TYPE SOURCE TARGET [OPTIONS]
  mkdir -p "$3"
  mount -t "$1" ${4:+-o "$4"} "$2" "$3"
  mounted+=("$3")
}

if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "=== debootstrap --variant=minbase bookworm into $root"
  debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" ${DEBIAN_MIRROR:-}
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_in proc proc "$root/proc"
mount_in sysfs sysfs "$root/sys"
mount_in devtmpfs udev "$root/dev" || { mount --bind /dev "$root/dev"; mounted+=("$root/dev"); }
mount_in devpts devpts "$root/dev/pts" gid=5,mode=620,newinstance,ptmxmode=0666
mount_in tmpfs tmpfs "$root/dev/shm" mode=1777
mount_in tmpfs tmpfs "$root/tmp" mode=1777
mount_in tmpfs tmpfs "$root/run" mode=755

echo "=== a fresh clone of $(git -C "$repo" rev-parse --short HEAD) in /src"
rm -rf "$root/src"
git clone -q --no-local "$repo" "$root/src"

echo "=== CI=true bash .ci/run in the chroot (log: $root/run.log)"
start=$SECONDS
status=0
chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root CI=true bash -c 'cd /src && bash .ci/run' 2>&1 | tee "$root/run.log" || status=${PIPESTATUS[0]}
echo "=== .ci/run ended with status $status after $((SECONDS - start)) s (chroot kept in $root)"
exit "$status"
